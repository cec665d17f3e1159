// host_functions.cpp -- the client's BKA_ functions as the stand-in exports them.
//
// Each is __stdcall and exported under its plain name by the generated .def of
// the program's variant; the decorated name there (Name@bytes) must match the
// parameters below, or the program fails to link.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "hoststub/host_memory.h"
#include "hoststub/host_stub.h"

#define HOST_FUNCTION extern "C" __stdcall

namespace {

// Hands out a writable copy of text that stays valid until the next call
// that refills the same copy, as the client hands out its own buffers.
char* HandOut(std::string& copy, const std::string& text)
{
    copy = text;
    return copy.data();
}

void WriteMimeType(const std::string& type, char* buffer, int capacity)
{
    if (buffer == nullptr || capacity <= 0) return;
    if (HostStub.mimeTypeFillsCapacity) {
        // A careless client: the type, padded to the buffer's end, no NUL.
        std::memset(buffer, ' ', static_cast<std::size_t>(capacity));
        type.copy(buffer, std::min(type.size(), static_cast<std::size_t>(capacity)));
        return;
    }
    const std::size_t size = std::min(type.size(), static_cast<std::size_t>(capacity - 1));
    type.copy(buffer, size);
    buffer[size] = '\0';
}

// Bytes the stand-in keeps past the end of every block it hands out. A text
// whose NUL was written just past its block puts it there, in the stand-in's
// own memory, so that RequireTextInItsBlock reports it before the heap breaks.
constexpr std::size_t kSpareBytes = 16;

std::size_t BytesToAllocate(int size)
{
    return static_cast<std::size_t>(size) + kSpareBytes;
}

// A text the plug-in hands over must be a live block of the stand-in, from
// its start (the client takes the block over and frees it), and its NUL must
// lie inside the size asked for. Anything else ends the program at once with
// a message on stderr and exit code kBrokenHostRuleExitCode, so that the test
// fails within a second, not when (or if) the heap breaks later.
void RequireTextInItsBlock(const char* function, const char* text)
{
    const auto block = HostStub.liveBlocks.find(const_cast<char*>(text));
    if (block != HostStub.liveBlocks.end() &&
        std::memchr(text, '\0', static_cast<std::size_t>(block->second)) != nullptr)
        return;
    std::fflush(stdout);
    if (block == HostStub.liveBlocks.end())
        std::fprintf(stderr, "host stand-in: %s was given a text at %p that is not the start of a live host block\n",
                     function, static_cast<const void*>(text));
    else
        std::fprintf(stderr, "host stand-in: %s was given a text with no NUL inside its host block of %d bytes\n",
                     function, block->second);
    std::fflush(stderr);
    TerminateProcess(GetCurrentProcess(), kBrokenHostRuleExitCode);
}

// Records the size asked for and says whether this allocation is the one
// told to fail.
bool AllocationFails(int size)
{
    HostStub.allocSizes.push_back(size);
    return static_cast<int>(HostStub.allocSizes.size()) - 1 == HostStub.failAllocationAt;
}

}  // namespace

HOST_FUNCTION const char* BKA_GetVersion() noexcept
{
    return HostStub.versionIsNull ? nullptr : HostStub.version.c_str();
}

HOST_FUNCTION const char* BKA_GetCurrentMail() noexcept
{
    ++HostStub.getCurrentMailCalls;
    return HostStub.currentMailIsNull ? nullptr : HostStub.currentMail.c_str();
}

HOST_FUNCTION char* BKA_GetHeader(const char* mailId) noexcept
{
    ++HostStub.getHeaderCalls;
    HostStub.lastHeaderMailId = mailId != nullptr ? mailId : "";
    if (HostStub.headerIsNull) return nullptr;
    return HandOut(HostStub.returnedHeader, HostStub.header);
}

HOST_FUNCTION char* BKA_GetText(char* mimeType, int capacity) noexcept
{
    ++HostStub.getTextCalls;
    HostStub.lastGetTextCapacity = capacity;
    if (HostStub.viewerTextIsNull) return nullptr;
    WriteMimeType(HostStub.viewerMimeType, mimeType, capacity);
    return HandOut(HostStub.returnedViewerText, HostStub.viewerText);
}

HOST_FUNCTION int BKA_SetText(int mode, const char* text) noexcept
{
    RequireTextInItsBlock("BKA_SetText", text);
    ++HostStub.setTextCalls;
    HostStub.lastSetTextMode = mode;
    HostStub.lastSetText = text;
    HostStub.lastSetTextWasHostBlock = IsHostBlock(text);
    if (mode == -2) HostStub.viewerBlock = HostStub.lastSetText;
    return 0;
}

HOST_FUNCTION char* BKA_CompGetText(HWND window, char* mimeType, int capacity) noexcept
{
    ++HostStub.compGetTextCalls;
    HostStub.lastCompGetTextCapacity = capacity;
    CompositionWindow* composition = FindComposition(window);
    if (composition == nullptr || HostStub.compTextIsNull) return nullptr;
    WriteMimeType(composition->mimeType, mimeType, capacity);
    return HandOut(HostStub.returnedCompText, composition->text);
}

HOST_FUNCTION char* BKA_CompGetSource(HWND window) noexcept
{
    ++HostStub.compGetSourceCalls;
    CompositionWindow* composition = FindComposition(window);
    if (composition == nullptr || HostStub.compSourceIsNull) return nullptr;
    return HandOut(HostStub.returnedCompSource, composition->source);
}

HOST_FUNCTION int BKA_CompSetText(HWND window, int mode, const char* text) noexcept
{
    RequireTextInItsBlock("BKA_CompSetText", text);
    ++HostStub.compSetTextCalls;
    HostStub.lastCompSetTextWindow = window;
    HostStub.lastCompSetTextMode = mode;
    HostStub.lastCompSetText = text;
    HostStub.lastCompSetTextWasHostBlock = IsHostBlock(text);
    CompositionWindow* composition = FindComposition(window);
    if (composition != nullptr && mode == 0) composition->text = HostStub.lastCompSetText;
    return 0;
}

HOST_FUNCTION void* BKA_Alloc(int size) noexcept
{
    if (AllocationFails(size) || size < 0) return nullptr;
    void* block = TakeBlockMemory(BytesToAllocate(size));
    if (block != nullptr) HostStub.liveBlocks[block] = size;
    return block;
}

HOST_FUNCTION void* BKA_ReAlloc(void* block, int size) noexcept
{
    if (AllocationFails(size) || size < 0) return nullptr;
    if (block != nullptr && HostStub.liveBlocks.count(block) == 0) {
        ++HostStub.foreignBlockCalls;
        return nullptr;
    }
    const std::size_t oldBytes = block != nullptr ? BytesToAllocate(HostStub.liveBlocks[block]) : 0;
    void* grown = MoveBlockMemory(block, oldBytes, BytesToAllocate(size));
    if (grown == nullptr) return nullptr;
    HostStub.liveBlocks.erase(block);
    HostStub.liveBlocks[grown] = size;
    return grown;
}

HOST_FUNCTION void BKA_Free(void* block) noexcept
{
    ++HostStub.freeCalls;
    if (block == nullptr) return;
    if (HostStub.liveBlocks.erase(block) == 0) {
        ++HostStub.foreignBlockCalls;
        return;
    }
    GiveBackBlockMemory(block);
}

// Functions the plug-in binds but never calls. Their real parameters are not
// relied on anywhere, so they take none.
#define UNUSED_HOST_FUNCTION(name) \
    HOST_FUNCTION int name() noexcept { return 0; }

UNUSED_HOST_FUNCTION(BKA_Command)
UNUSED_HOST_FUNCTION(BKA_GetWindowHandles)
UNUSED_HOST_FUNCTION(BKA_RegisterCommand)
UNUSED_HOST_FUNCTION(BKA_RegisterUICallback)
UNUSED_HOST_FUNCTION(BKA_GetDataFolder)
UNUSED_HOST_FUNCTION(BKA_GetTempFolder)
UNUSED_HOST_FUNCTION(BKA_GetTempFileName)
UNUSED_HOST_FUNCTION(BKA_GetCurrentMailBox)
UNUSED_HOST_FUNCTION(BKA_SetCurrentMailBox)
UNUSED_HOST_FUNCTION(BKA_GetCurrentFolder)
UNUSED_HOST_FUNCTION(BKA_SetCurrentFolder)
UNUSED_HOST_FUNCTION(BKA_GetFolderDisplayName)
UNUSED_HOST_FUNCTION(BKA_SetMessageText)
UNUSED_HOST_FUNCTION(BKA_SetCurrentMail)
UNUSED_HOST_FUNCTION(BKA_GetNextMail)
UNUSED_HOST_FUNCTION(BKA_SetSel)
UNUSED_HOST_FUNCTION(BKA_AppendMessage)
UNUSED_HOST_FUNCTION(BKA_MoveSelectedMessages)
UNUSED_HOST_FUNCTION(BKA_GetStatus)
UNUSED_HOST_FUNCTION(BKA_ComposeMail)
UNUSED_HOST_FUNCTION(BKA_GetCharSet)
UNUSED_HOST_FUNCTION(BKA_GetSource)
UNUSED_HOST_FUNCTION(BKA_SetSource)
UNUSED_HOST_FUNCTION(BKA_GetSpecifiedHeader)
UNUSED_HOST_FUNCTION(BKA_SetSpecifiedHeader)
UNUSED_HOST_FUNCTION(BKA_CompGetCharSet)
UNUSED_HOST_FUNCTION(BKA_CompSetSource)
UNUSED_HOST_FUNCTION(BKA_CompGetHeader)
UNUSED_HOST_FUNCTION(BKA_CompGetSpecifiedHeader)
UNUSED_HOST_FUNCTION(BKA_CompSetSpecifiedHeader)
UNUSED_HOST_FUNCTION(BKA_CompAttachFile)
UNUSED_HOST_FUNCTION(BKA_ISO_2022_JP)
UNUSED_HOST_FUNCTION(BKA_ISO_2022_KR)
UNUSED_HOST_FUNCTION(BKA_HZ_GB2312)
UNUSED_HOST_FUNCTION(BKA_ISO_8859_2)
UNUSED_HOST_FUNCTION(BKA_EUC_JP)
UNUSED_HOST_FUNCTION(BKA_UTF_7)
UNUSED_HOST_FUNCTION(BKA_UTF_8)
UNUSED_HOST_FUNCTION(BKA_B64Convert)
UNUSED_HOST_FUNCTION(BKA_QPConvert)
UNUSED_HOST_FUNCTION(BKA_MIMEHeader)
UNUSED_HOST_FUNCTION(BKA_SerializeRcpts)
UNUSED_HOST_FUNCTION(BKA_Connect)
UNUSED_HOST_FUNCTION(BKA_SetStatus)
UNUSED_HOST_FUNCTION(BKA_NextUnread)
UNUSED_HOST_FUNCTION(BKA_ProcessMail)
UNUSED_HOST_FUNCTION(BKA_GetSize)
