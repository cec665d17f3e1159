// fake_host.cpp -- a stand-in for the mail client's functions, for tests.
#include "tests/support/fake_host.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

// Plays the mail client for the code under test, with one global FakeHost behind its functions.
// The text getters return pointers into buffers the test has set, the setters copy what they are
// given, and Alloc, ReAlloc and Free keep liveBlocks in step with the blocks handed out.
// InstallFakeHost has to run before a test's calls: it frees blocks left over, clears the records
// and fills HostApi again.
FakeHost host;

void ReleaseBlocks()
{
    for (void* block : host.liveBlocks) std::free(block);
    host.liveBlocks.clear();
}

// Blocks of the last test go when the program ends, so that leak checkers
// report only what the code under test loses.
struct ReleaseAtExit {
    // Defined after host in the same source file, so it is destroyed first, while host.liveBlocks
    // still exists.
    ~ReleaseAtExit() { ReleaseBlocks(); }
} releaseAtExit;

char* ReturnedText(std::string& text, bool isNull)
{
    return isNull ? nullptr : text.data();
}

void WriteMimeType(char* mimeType, int capacity)
{
    if (mimeType == nullptr || capacity <= 0) return;
    if (host.mimeTypeFillsCapacity) {
        const std::size_t room = static_cast<std::size_t>(capacity);
        // With capacity 12, "text/plain" is followed by two blanks and no NUL.
        std::fill(mimeType, mimeType + room, ' ');
        host.mimeType.copy(mimeType, std::min(host.mimeType.size(), room));
        return;
    }
    // One byte is kept for the NUL: capacity 5 gives "text".
    const std::size_t size = std::min(host.mimeType.size(), static_cast<std::size_t>(capacity - 1));
    host.mimeType.copy(mimeType, size);
    mimeType[size] = '\0';
}

bool NextAllocationFails(int size)
{
    host.allocSizes.push_back(size);
    // A failing request is recorded too. Alloc and ReAlloc share one numbering, and -1 matches no
    // index.
    return static_cast<int>(host.allocSizes.size()) - 1 == host.failAllocationAt;
}

const char* BKA_CALL GetVersion() { return "2.75.03"; }
const char* BKA_CALL GetCurrentMail() { return "1"; }
char* BKA_CALL GetHeader(const char*)
{
    // An exact header of no bytes still holds its NUL, so it is not empty and wins over header.
    if (!host.headerIsNull && !host.exactHeader.empty()) return host.exactHeader.data();
    return ReturnedText(host.header, host.headerIsNull);
}

char* BKA_CALL GetText(char* mimeType, int capacity)
{
    ++host.getTextCalls;
    WriteMimeType(mimeType, capacity);
    return host.viewerText.data();
}

int BKA_CALL SetText(int mode, const char* text)
{
    ++host.setTextCalls;
    host.setTextMode = mode;
    host.setText = text;
    // Looks up the address, not the text. The block stays live, as SetText does not free it.
    host.setTextWasHostBlock = host.liveBlocks.count(const_cast<char*>(text)) != 0;
    return 0;
}

char* BKA_CALL CompGetText(HostWindow, char* mimeType, int capacity)
{
    ++host.compGetTextCalls;
    WriteMimeType(mimeType, capacity);
    if (!host.compTextIsNull && !host.exactCompText.empty()) return host.exactCompText.data();
    return ReturnedText(host.compText, host.compTextIsNull);
}

char* BKA_CALL CompGetSource(HostWindow)
{
    if (!host.compSourceIsNull && !host.exactCompSource.empty()) return host.exactCompSource.data();
    return ReturnedText(host.compSource, host.compSourceIsNull);
}

int BKA_CALL CompSetText(HostWindow window, int mode, const char* text)
{
    ++host.compSetTextCalls;
    host.compSetTextWindow = window;
    host.compSetTextMode = mode;
    host.compSetText = text;
    host.compSetTextWasHostBlock = host.liveBlocks.count(const_cast<char*>(text)) != 0;
    return 0;
}

void* BKA_CALL Alloc(int size)
{
    if (NextAllocationFails(size)) return nullptr;
    void* block = std::malloc(static_cast<std::size_t>(size));
    host.liveBlocks.insert(block);
    return block;
}

void* BKA_CALL ReAlloc(void* block, int size)
{
    // As with realloc, the old block stays live on failure and still belongs to the caller.
    if (NextAllocationFails(size)) return nullptr;
    if (host.liveBlocks.erase(block) == 0) std::abort();  // not a block of ours
    void* grown = std::realloc(block, static_cast<std::size_t>(size));
    // realloc may have moved the block, so the new address is entered.
    host.liveBlocks.insert(grown);
    return grown;
}

void BKA_CALL Free(void* block)
{
    host.liveBlocks.erase(block);
    std::free(block);
}

}  // namespace

namespace {

// Built once at its final size: no spare capacity after the NUL.
std::vector<char> ExactText(std::string_view bytes)
{
    std::vector<char> exact(bytes.size() + 1);
    // Copied by length, so NULs inside the bytes are kept.
    bytes.copy(exact.data(), bytes.size());
    exact.back() = '\0';
    return exact;
}

}  // namespace

void SetExactHeader(FakeHost& fake, std::string_view bytes)
{
    fake.exactHeader = ExactText(bytes);
}

void SetExactCompTexts(FakeHost& fake, std::string_view text, std::string_view source)
{
    fake.exactCompText = ExactText(text);
    fake.exactCompSource = ExactText(source);
}

FakeHost& InstallFakeHost()
{
    // Has to come before the assignment, which would empty liveBlocks and lose the blocks.
    ReleaseBlocks();
    host = FakeHost{};
    HostApi = HostApiTable{};
    HostApi.BKA_GetVersion = GetVersion;
    HostApi.BKA_GetCurrentMail = GetCurrentMail;
    HostApi.BKA_GetHeader = GetHeader;
    HostApi.BKA_GetText = GetText;
    HostApi.BKA_SetText = SetText;
    HostApi.BKA_CompGetText = CompGetText;
    HostApi.BKA_CompGetSource = CompGetSource;
    HostApi.BKA_CompSetText = CompSetText;
    HostApi.BKA_Alloc = Alloc;
    HostApi.BKA_ReAlloc = ReAlloc;
    HostApi.BKA_Free = Free;
    return host;
}
