// later_matches.cpp -- the header lines past the 64th that match the chosen names.
#include "text/header/later_matches.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "text/common/ascii_case.h"
#include "text/header/name_bounds.h"
#include "text/header/unfold_lines.h"

namespace {

// Field names this long or longer are not in the table: they are compared
// with each chosen name that is long enough.
constexpr std::size_t kTabledLength = 64;

// One leading part of one chosen name.
struct PrefixSlot {
    std::uint32_t hash;
    int length;  // 0 for an empty slot
    int name;
};

struct FieldName {
    const char* bytes;
    std::size_t length;
};

char Folded(char c, bool ignoreCase)
{
    return ignoreCase ? LowerAscii(c) : c;
}

// FNV-1a, over the bytes as the names compare them.
constexpr std::uint32_t kHashStart = 2166136261u;
std::uint32_t HashStep(std::uint32_t hash, char c, bool ignoreCase)
{
    return (hash ^ static_cast<unsigned char>(Folded(c, ignoreCase))) * 16777619u;
}

bool SameName(const char* a, const char* b, std::size_t count, bool ignoreCase)
{
    return ignoreCase ? SameIgnoringAsciiCase(a, b, count) : std::memcmp(a, b, count) == 0;
}

struct Search {
    const char* const* names;
    int nameCount;
    bool ignoreCase;
    std::size_t* lengths;       // each name's
    PrefixSlot* slots;
    std::size_t slotMask;
    NameBounds bounds;
    LaterMatches* matches;
    int open;  // names that still take lines
};

void Take(Search& search, int name, int line)
{
    int& count = search.matches->counts[name];
    if (count == kMaxLinesPerName) return;
    search.matches->lines[name * kMaxLinesPerName + count] = line;
    if (++count == kMaxLinesPerName) --search.open;
}

void InsertPrefixes(Search& search, int name)
{
    const char* bytes = search.names[name];
    const std::size_t length = search.lengths[name];
    std::uint32_t hash = kHashStart;
    for (std::size_t k = 1; k <= length && k < kTabledLength; ++k) {
        hash = HashStep(hash, bytes[k - 1], search.ignoreCase);
        std::size_t at = hash & search.slotMask;
        while (search.slots[at].length != 0) at = (at + 1) & search.slotMask;
        search.slots[at] = PrefixSlot{hash, static_cast<int>(k), name};
    }
}

// The names whose leading part the field name is take the line.
void MatchFieldName(Search& search, FieldName field, int line)
{
    if (field.length == 0) {
        for (int n = 0; n < search.nameCount; ++n) Take(search, n, line);
        return;
    }
    if (field.length >= kTabledLength) {
        for (int n = 0; n < search.nameCount; ++n)
            if (search.lengths[n] >= field.length &&
                SameName(search.names[n], field.bytes, field.length, search.ignoreCase))
                Take(search, n, line);
        return;
    }
    std::uint32_t hash = kHashStart;
    for (std::size_t i = 0; i < field.length; ++i) hash = HashStep(hash, field.bytes[i], search.ignoreCase);
    for (std::size_t at = hash & search.slotMask; search.slots[at].length != 0; at = (at + 1) & search.slotMask) {
        const PrefixSlot& slot = search.slots[at];
        if (slot.hash == hash && static_cast<std::size_t>(slot.length) == field.length &&
            SameName(search.names[slot.name], field.bytes, field.length, search.ignoreCase))
            Take(search, slot.name, line);
    }
}

}  // namespace

int FindLaterMatches(const WholeHeaderLines& whole, int from, const char* const* names, int nameCount,
                     bool ignoreCase, bool skipContinuations, LaterMatches& matches)
{
    matches = LaterMatches{nullptr, nullptr, nullptr};
    if (nameCount <= 0) return 0;
    static const char kEmpty[] = "";
    Search search{};
    search.nameCount = nameCount;
    search.ignoreCase = ignoreCase;
    search.matches = &matches;
    search.open = nameCount;

    // Far more names than a selection holds would overflow the sizes below.
    if (nameCount > (1 << 16)) return -1;
    std::size_t prefixes = 0;
    for (int n = 0; n < nameCount; ++n) {
        const std::size_t length = names[n] == nullptr ? 0 : std::strlen(names[n]);
        prefixes += length < kTabledLength ? length : kTabledLength - 1;
    }
    std::size_t slotCount = 16;
    while (slotCount < 2 * prefixes) slotCount *= 2;
    const std::size_t count = static_cast<std::size_t>(nameCount);
    const std::size_t bytes = count * sizeof(const char*) + count * sizeof(std::size_t) +
                              slotCount * sizeof(PrefixSlot) + count * kMaxLinesPerName * sizeof(int) +
                              count * sizeof(int);
    // Every part is a multiple of the int's alignment and the first ones of
    // the pointer's, so one block holds them all.
    char* block = static_cast<char*>(WholeHeaderReallocate(nullptr, bytes));
    if (block == nullptr) return -1;
    std::memset(block, 0, bytes);
    matches.memory = block;
    const char** namesHeld = reinterpret_cast<const char**>(block);
    search.lengths = reinterpret_cast<std::size_t*>(block + count * sizeof(const char*));
    search.slots = reinterpret_cast<PrefixSlot*>(search.lengths + count);
    search.slotMask = slotCount - 1;
    matches.lines = reinterpret_cast<int*>(search.slots + slotCount);
    matches.counts = matches.lines + count * kMaxLinesPerName;
    search.names = namesHeld;

    search.bounds = BoundsOf(names, nameCount, ignoreCase);
    for (int n = 0; n < nameCount; ++n) {
        namesHeld[n] = names[n] == nullptr ? kEmpty : names[n];
        search.lengths[n] = std::strlen(namesHeld[n]);
        InsertPrefixes(search, n);
    }

    for (int i = from; i < whole.count && search.open > 0; ++i) {
        const std::string_view line = WholeHeaderLine(whole, i);
        if (!MayBeginName(search.bounds, line[0])) continue;
        if (skipContinuations && IsContinuationLine(line)) continue;
        // A colon past the longest name cannot end a name that matches.
        const std::size_t longest = search.bounds.longest;
        const std::size_t bound = line.size() < longest + 1 ? line.size() : longest + 1;
        const void* colon = std::memchr(line.data(), ':', bound);
        if (colon == nullptr) continue;
        MatchFieldName(search, {line.data(), static_cast<std::size_t>(static_cast<const char*>(colon) - line.data())},
                       i);
    }
    return 0;
}

void ReleaseLaterMatches(LaterMatches& matches)
{
    std::free(matches.memory);
    matches = LaterMatches{nullptr, nullptr, nullptr};
}
