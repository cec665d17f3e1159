// bench_host.cpp -- a lean stand-in for the mail client, for the benchmarks.
#include "bench/bench_host.h"

#include <cstdlib>
#include <cstring>

#include "settings/header_selection.h"

// Fills the HostApi table with functions that answer from the global buffers defined here and take
// memory from the C heap. A benchmark loads the buffers, and the plug-in then reads them through
// the table; text handed back is freed without being looked at. InstallBenchHost has to run before
// code that calls through HostApi. The buffers go out as raw pointers, so resizing one can
// invalidate a pointer given out earlier.
std::vector<char> BenchHeader;
std::vector<char> BenchCompText;
std::string BenchCompSource;
std::vector<int>* BenchAllocSizes = nullptr;

namespace {

char viewerBody[] = "body\r\n";
std::string sourceCopy;

void WritePlainText(char* mimeType, int capacity)
{
    static constexpr char kPlainText[] = "text/plain";
    // The copy is 11 bytes, terminator included; with a capacity of 10 or less mimeType is left as
    // it was.
    if (capacity >= static_cast<int>(sizeof kPlainText)) std::memcpy(mimeType, kPlainText, sizeof kPlainText);
}

char* BKA_CALL GetHeader(const char*) { return BenchHeader.data(); }

char* BKA_CALL GetText(char* mimeType, int capacity)
{
    WritePlainText(mimeType, capacity);
    return viewerBody;
}

char* BKA_CALL CompGetText(HostWindow, char* mimeType, int capacity)
{
    WritePlainText(mimeType, capacity);
    return BenchCompText.data();
}

// The plug-in writes into the source, so each call gets the bytes afresh.
char* BKA_CALL CompGetSource(HostWindow)
{
    sourceCopy.assign(BenchCompSource);
    return sourceCopy.data();
}

int BKA_CALL SetText(int, const char* text)
{
    std::free(const_cast<char*>(text));
    return 0;
}

int BKA_CALL CompSetText(HostWindow, int, const char* text)
{
    std::free(const_cast<char*>(text));
    return 0;
}

void* BKA_CALL Alloc(int size)
{
    // The size is noted before malloc runs, so a request that fails is counted too.
    if (BenchAllocSizes != nullptr) BenchAllocSizes->push_back(size);
    return std::malloc(static_cast<std::size_t>(size));
}

void* BKA_CALL ReAlloc(void* block, int size)
{
    if (BenchAllocSizes != nullptr) BenchAllocSizes->push_back(size);
    return std::realloc(block, static_cast<std::size_t>(size));
}
void BKA_CALL Free(void* block) { std::free(block); }

}  // namespace

void InstallBenchHost()
{
    HostApi = HostApiTable{};
    HostApi.BKA_GetHeader = GetHeader;
    HostApi.BKA_GetText = GetText;
    HostApi.BKA_SetText = SetText;
    HostApi.BKA_CompGetText = CompGetText;
    HostApi.BKA_CompGetSource = CompGetSource;
    HostApi.BKA_CompSetText = CompSetText;
    HostApi.BKA_Alloc = Alloc;
    HostApi.BKA_ReAlloc = ReAlloc;
    HostApi.BKA_Free = Free;
}

void SelectHeaderNames(const std::vector<const char*>& names, bool showMissing)
{
    // Runs first, because the loop below overwrites the name pointers held until now.
    ReleaseHeaderNames();
    HeaderSelection.count = static_cast<int>(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) HeaderSelection.names[i] = CopyHeaderName(names[i]);
    HeaderSelection.showMissing = showMissing;
}
