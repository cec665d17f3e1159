// later_matches.cpp -- the header lines past the 64th that match the chosen names.
#include "text/header/later_matches.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "text/common/ascii_case.h"
#include "text/header/name_bounds.h"
#include "text/header/name_pattern.h"
#include "text/header/unfold_lines.h"

namespace {

// Field names this long or longer are not in the table: they are compared
// with each chosen name that is long enough.
constexpr std::size_t kTabledLength = 64;

// One leading part of one chosen name, or the lead of a pattern.
struct PrefixSlot {
    std::uint32_t hash;
    int length;  // 0 for an empty slot
    int name;
    bool pattern;  // a field name that begins with these bytes matches, not one equal to them
};

// How a chosen name takes lines.
enum NameKind : int {
    kName,          // by the prefix rule
    kPattern,       // a pattern whose lead is tabled (1..63 bytes)
    kLongPattern,   // a pattern whose lead is longer: compared with each field name long enough
    kEveryField,    // "*" alone
    kTakesNothing,  // a pattern whose lead can begin no field name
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
    std::size_t* lengths;       // each name's (a pattern's: its lead's)
    int* kinds;                 // each name's NameKind
    PrefixSlot* slots;
    std::size_t slotMask;
    NameBounds bounds;
    LaterMatches* matches;
    int open;  // names that still take lines
    // The patterns' tabled lead lengths (bit k), and the patterns that take
    // every field or have long leads, so a field name is tried against those
    // alone.
    std::uint64_t leadLengths;
    int* everyField;
    int everyFieldCount;
    int* longPatterns;
    int longPatternCount;
    bool patterns;  // some name takes lines as a pattern
};

void Take(Search& search, int name, int line)
{
    int& count = search.matches->counts[name];
    if (count == kMaxLinesPerName) return;
    search.matches->lines[name * kMaxLinesPerName + count] = line;
    if (++count == kMaxLinesPerName) --search.open;
}

void InsertSlot(Search& search, PrefixSlot slot)
{
    std::size_t at = slot.hash & search.slotMask;
    while (search.slots[at].length != 0) at = (at + 1) & search.slotMask;
    search.slots[at] = slot;
}

// A name's every leading part; a pattern's lead alone.
void InsertPrefixes(Search& search, int name)
{
    const char* bytes = search.names[name];
    const std::size_t length = search.lengths[name];
    const bool pattern = search.kinds[name] == kPattern;
    std::uint32_t hash = kHashStart;
    for (std::size_t k = 1; k <= length && k < kTabledLength; ++k) {
        hash = HashStep(hash, bytes[k - 1], search.ignoreCase);
        if (!pattern || k == length) InsertSlot(search, PrefixSlot{hash, static_cast<int>(k), name, pattern});
    }
}

// The names found in the table for the first k bytes of field (hashed to
// hash), by what the slots are: a name's leading part equal to the whole
// field name, or a pattern's lead; take is given each name found.
template <typename TakeLine>
void FindInSlots(const Search& search, const char* bytes, std::size_t k, std::uint32_t hash, bool pattern,
                 TakeLine take)
{
    for (std::size_t at = hash & search.slotMask; search.slots[at].length != 0; at = (at + 1) & search.slotMask) {
        const PrefixSlot& slot = search.slots[at];
        if (slot.hash == hash && static_cast<std::size_t>(slot.length) == k && slot.pattern == pattern &&
            SameName(search.names[slot.name], bytes, k, search.ignoreCase))
            take(slot.name);
    }
}

// The names whose leading part the field name is take the line.
void MatchFieldName(Search& search, FieldName field, int line)
{
    if (field.length == 0) {
        for (int n = 0; n < search.nameCount; ++n)
            if (search.kinds[n] == kName) Take(search, n, line);
        return;
    }
    if (field.length >= kTabledLength) {
        for (int n = 0; n < search.nameCount; ++n)
            if (search.kinds[n] == kName && search.lengths[n] >= field.length &&
                SameName(search.names[n], field.bytes, field.length, search.ignoreCase))
                Take(search, n, line);
        return;
    }
    std::uint32_t hash = kHashStart;
    for (std::size_t i = 0; i < field.length; ++i) hash = HashStep(hash, field.bytes[i], search.ignoreCase);
    FindInSlots(search, field.bytes, field.length, hash, false, [&search, line](int n) { Take(search, n, line); });
}

// The patterns that text (a line, never a continuation line) is a field of
// take it.
// The text is hashed from its start up to the longest lead, and the table
// looked up at each lead's length; only a line that begins with a lead is
// searched for the ":" that makes it a field, so a pattern costs a name's
// few bytes on every other line, however long its field name.
void MatchPatterns(Search& search, std::string_view text, int line)
{
    // A lead holds no ":", so in a line that begins with it the first ":"
    // stands after it and ends a field name that begins with it: the line is
    // one of the pattern's fields when it holds a ":" at all.
    int holdsColon = -1;  // not looked for yet
    const auto isField = [&text, &holdsColon] {
        if (holdsColon < 0) holdsColon = std::memchr(text.data(), ':', text.size()) != nullptr;
        return holdsColon == 1;
    };
    const auto take = [&search, &isField, line](int n) {
        if (isField()) Take(search, n, line);
    };
    for (int p = 0; p < search.everyFieldCount; ++p) take(search.everyField[p]);
    for (int p = 0; p < search.longPatternCount; ++p) {
        const int n = search.longPatterns[p];
        if (text.size() > search.lengths[n] && SameName(search.names[n], text.data(), search.lengths[n], search.ignoreCase))
            take(n);
    }
    const std::uint64_t leadLengths = search.leadLengths;
    if (leadLengths == 0) return;
    const std::size_t longestLead = static_cast<std::size_t>(63 - __builtin_clzll(leadLengths));
    const std::size_t end = text.size() < longestLead ? text.size() : longestLead;
    std::uint32_t hash = kHashStart;
    for (std::size_t k = 1; k <= end; ++k) {
        // A field name ends at its first ":": no longer lead begins it.
        if (text[k - 1] == ':') return;
        hash = HashStep(hash, text[k - 1], search.ignoreCase);
        if ((leadLengths >> k & 1) != 0) FindInSlots(search, text.data(), k, hash, true, take);
    }
}

NameKind KindOf(std::string_view name)
{
    if (!IsNamePattern(name)) return kName;
    const std::string_view lead = PatternLead(name);
    if (!LeadCanBeginFieldName(lead)) return kTakesNothing;
    if (lead.empty()) return kEveryField;
    return lead.size() < kTabledLength ? kPattern : kLongPattern;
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
                              4 * count * sizeof(int);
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
    search.kinds = matches.counts + count;
    search.everyField = search.kinds + count;
    search.longPatterns = search.everyField + count;
    search.names = namesHeld;

    search.bounds = BoundsOf(names, nameCount, ignoreCase, true);
    for (int n = 0; n < nameCount; ++n) {
        namesHeld[n] = names[n] == nullptr ? kEmpty : names[n];
        const std::size_t length = std::strlen(namesHeld[n]);
        const NameKind kind = KindOf(std::string_view(namesHeld[n], length));
        search.kinds[n] = kind;
        // A pattern is matched by its lead.
        search.lengths[n] = kind == kName ? length : length - 1;
        if (kind == kPattern) search.leadLengths |= std::uint64_t{1} << search.lengths[n];
        if (kind == kEveryField) search.everyField[search.everyFieldCount++] = n;
        if (kind == kLongPattern) search.longPatterns[search.longPatternCount++] = n;
        if (kind == kTakesNothing) --search.open;
        search.patterns = search.patterns || kind == kPattern || kind == kEveryField || kind == kLongPattern;
        if (kind == kName || kind == kPattern) InsertPrefixes(search, n);
    }

    for (int i = from; i < whole.count && search.open > 0; ++i) {
        const std::string_view line = WholeHeaderLine(whole, i);
        if (!MayBeginName(search.bounds, line[0])) continue;
        const bool continuation = IsContinuationLine(line);
        if (skipContinuations && continuation) continue;
        if (!continuation && search.patterns) MatchPatterns(search, line, i);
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
