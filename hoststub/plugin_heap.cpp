// plugin_heap.cpp -- counting the C runtime blocks a loaded plug-in holds.
//
// The plug-in imports the C runtime's allocator from msvcrt.dll. Rewriting
// those entries of its import address table puts this program between the
// plug-in and the allocator without touching the plug-in's code; the program's
// own allocations, and blocks the plug-in took before, are not counted.
#include "hoststub/plugin_heap.h"

#include <cstdlib>
#include <cstring>

namespace {

// Each live block and the bytes asked for it, in static memory: a table on
// the C runtime's heap would change the very heap the soak measures as the
// plug-in's block count changes.
struct LiveBlock {
    void* block;
    std::size_t size;
};
constexpr int kMostLiveBlocks = 4096;
LiveBlock liveBlocks[kMostLiveBlocks];
int liveCount = 0;
// More live blocks than the table holds: the counts are then wrong, and say so.
bool overflowed = false;

void Insert(void* block, std::size_t size)
{
    if (liveCount == kMostLiveBlocks) {
        overflowed = true;
        return;
    }
    liveBlocks[liveCount++] = {block, size};
}

// Removes block; false when it was not counted.
bool Erase(void* block)
{
    for (int i = 0; i < liveCount; ++i) {
        if (liveBlocks[i].block != block) continue;
        liveBlocks[i] = liveBlocks[--liveCount];
        return true;
    }
    return false;
}

bool Counted(void* block)
{
    for (int i = 0; i < liveCount; ++i)
        if (liveBlocks[i].block == block) return true;
    return false;
}

void* CountedMalloc(std::size_t size)
{
    void* block = std::malloc(size);
    if (block != nullptr) Insert(block, size);
    return block;
}

void* CountedCalloc(std::size_t count, std::size_t size)
{
    void* block = std::calloc(count, size);
    if (block != nullptr) Insert(block, count * size);
    return block;
}

void* CountedRealloc(void* old, std::size_t size)
{
    const bool counted = old == nullptr || Counted(old);
    void* block = std::realloc(old, size);
    // A failed resize leaves the old block as it was; a resize to 0 frees it.
    if (block == nullptr && size != 0) return nullptr;
    Erase(old);
    if (block != nullptr && counted) Insert(block, size);
    return block;
}

void CountedFree(void* block)
{
    Erase(block);
    std::free(block);
}

struct Replacement {
    const char* name;
    void* function;
};

const Replacement kReplacements[] = {
    {"malloc", reinterpret_cast<void*>(&CountedMalloc)},
    {"calloc", reinterpret_cast<void*>(&CountedCalloc)},
    {"realloc", reinterpret_cast<void*>(&CountedRealloc)},
    {"free", reinterpret_cast<void*>(&CountedFree)},
};

void* ReplacementFor(const char* name)
{
    for (const Replacement& replacement : kReplacements)
        if (std::strcmp(replacement.name, name) == 0) return replacement.function;
    return nullptr;
}

void StoreImport(IMAGE_THUNK_DATA* slot, void* function)
{
    DWORD protection = 0;
    VirtualProtect(&slot->u1.Function, sizeof slot->u1.Function, PAGE_READWRITE, &protection);
    slot->u1.Function = reinterpret_cast<ULONG_PTR>(function);
    VirtualProtect(&slot->u1.Function, sizeof slot->u1.Function, protection, &protection);
}

}  // namespace

int WatchPluginHeap(HMODULE module)
{
    liveCount = 0;
    overflowed = false;
    auto* base = reinterpret_cast<BYTE*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (imports.VirtualAddress == 0) return 0;
    int redirected = 0;
    for (auto* library = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         library->Name != 0; ++library) {
        if (lstrcmpiA(reinterpret_cast<const char*>(base + library->Name), "msvcrt.dll") != 0) continue;
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + library->OriginalFirstThunk);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + library->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            const auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            void* replacement = ReplacementFor(reinterpret_cast<const char*>(byName->Name));
            if (replacement == nullptr) continue;
            StoreImport(slots, replacement);
            ++redirected;
        }
    }
    return redirected;
}

int PluginHeapBlocks()
{
    return overflowed ? -1 : liveCount;
}

long PluginHeapBytes()
{
    long bytes = 0;
    for (int i = 0; i < liveCount; ++i) bytes += static_cast<long>(liveBlocks[i].size);
    return overflowed ? -1 : bytes;
}
