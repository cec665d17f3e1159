// field_name_index.cpp -- finding the header lines that match a chosen name.
#include "text/header/field_name_index.h"

#include <cstring>

#include "text/common/byte_scan.h"
#include "text/header/header_lines.h"
#include "text/header/name_bounds.h"

namespace {

constexpr std::size_t kIndexedLength = 64;  // field names this long or longer are not hashed

// The low k bytes of a word, for k = 0..8.
constexpr std::uint64_t kLowBytes[9] = {
    0,          0xFF,           0xFFFF,           0xFFFFFF,           0xFFFFFFFF,
    0xFFFFFFFFFF, 0xFFFFFFFFFFFF, 0xFFFFFFFFFFFFFF, ~std::uint64_t{0},
};

std::uint64_t LoadWord(const char* bytes)
{
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// A bucket for the k bytes from bytes (1 <= k < 64), from their first eight,
// their last eight and k: equal byte strings always land in the same bucket.
// max(k, 8) bytes from bytes must be readable. Without a branch: field-name
// lengths on both sides of 8 follow each other in no pattern.
inline unsigned BucketOf(const char* bytes, std::size_t k)
{
    const std::uint64_t head = LoadWord(bytes) & kLowBytes[k < 8 ? k : 8];
    const std::uint64_t tail = LoadWord(bytes + (k > 8 ? k - 8 : 0)) & (k > 8 ? ~std::uint64_t{0} : 0);
    const std::uint64_t mixed = head * 0x9E3779B97F4A7C15u ^ tail * 0xC2B2AE3D27D4EB4Fu ^ k * 0x165667B19E3779F9u;
    return static_cast<unsigned>(mixed >> 58);
}

// The first ":" among the first bound bytes of line, or -1; 16 bytes from
// line must be readable.
int FirstColonIn16(const char* line, std::size_t bound)
{
#if VARNOOK_SSE2
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line));
    const unsigned colons = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(':'))));
#else
    unsigned colons = 0;
    for (unsigned i = 0; i < 16; ++i) colons |= static_cast<unsigned>(line[i] == ':') << i;
#endif
    const unsigned within = colons & ((1u << bound) - 1);
    const int first = __builtin_ctz(within | 1u << 16);
    return first < 16 ? first : -1;
}

// The first ":" among the first bound bytes of line, or -1.
int FirstColon(const char* line, std::size_t bound)
{
    const void* colon = std::memchr(line, ':', bound);
    return colon == nullptr ? -1 : static_cast<int>(static_cast<const char*>(colon) - line);
}

// Field names are short: a byte loop beats a library call for them.
bool SameBytes(const char* a, const char* b, std::size_t count)
{
    if (count > 16) return std::memcmp(a, b, count) == 0;
    for (std::size_t i = 0; i < count; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

}  // namespace

void BuildFieldNameIndex(FieldNameIndex& index, const char* const* names, int nameCount)
{
    const NameBounds bounds = BoundsOf(names, nameCount, false);
    const std::size_t longestName = bounds.longest;
    std::memset(index.buckets, 0, sizeof index.buckets);
    // Kept in registers while the lines are added, stored at the end.
    std::uint64_t lengths = 0;
    std::uint64_t emptyNames = 0;
    std::uint64_t longNames = 0;
    const char* readableEnd = HeaderLineTable.readableEnd;
    for (int i = 0; i < HeaderLineTable.count; ++i) {
        const char* line = HeaderLineTable.lines[i];
        // Most lines of a header (continuation lines, other fields) begin
        // with a byte no chosen name begins with: they are passed over.
        if (!MayBeginName(bounds, line[0])) {
            index.colons[i] = -1;
            continue;
        }
        const std::size_t length = static_cast<std::size_t>(HeaderLineTable.lengths[i]);
        // A colon past the longest name cannot end a name that matches.
        const std::size_t bound = length < longestName + 1 ? length : longestName + 1;
        int colon;
        const char* bytes = line;
        char padded[16];
        if (bound > 16) {
            colon = FirstColon(line, bound);
        } else {
            // The 16 bytes from a line near the text's end may run past it: a
            // zero-padded copy then.
            if (readableEnd - line < 16) {
                std::memset(padded, 0, sizeof padded);
                std::memcpy(padded, line, bound);
                bytes = padded;
            }
            colon = FirstColonIn16(bytes, bound);
        }
        index.colons[i] = colon;

        // Every line kept goes through the same steps, without a branch on
        // what kind of field name it has; the masks decide where it counts. The hash reads
        // the first eight bytes and the eight that end at the colon: inside
        // the line past 16 bytes, inside the 16 read above else.
        const std::uint64_t bit = std::uint64_t{1} << i;
        const std::size_t k = colon < 0 ? 0 : static_cast<std::size_t>(colon);
        const bool hashed = colon > 0 && k < kIndexedLength;
        index.buckets[BucketOf(bytes, hashed ? k : 1)] |= hashed ? bit : 0;
        lengths |= hashed ? std::uint64_t{1} << k : 0;
        emptyNames |= colon == 0 ? bit : 0;
        longNames |= colon >= 0 && k >= kIndexedLength ? bit : 0;
    }
    index.lengths = lengths;
    index.emptyNames = emptyNames;
    index.longNames = longNames;
}

std::uint64_t LinesMatchingName(const FieldNameIndex& index, std::string_view name)
{
    // The words read for a prefix of k bytes are its first eight and the
    // eight that end at k: inside a name of eight bytes or more, else inside
    // a zero-padded copy.
    char padded[8] = {};
    const char* bytes = name.data();
    if (name.size() < sizeof padded) {
        if (!name.empty()) std::memcpy(padded, name.data(), name.size());
        bytes = padded;
    }

    std::uint64_t candidates = index.emptyNames;
    if (name.size() >= kIndexedLength) candidates |= index.longNames;
    const std::size_t longest = name.size() < kIndexedLength ? name.size() : kIndexedLength - 1;
    std::uint64_t lengths = index.lengths & ((std::uint64_t{2} << longest) - 1);
    for (; lengths != 0; lengths &= lengths - 1) {
        const std::size_t k = static_cast<std::size_t>(__builtin_ctzll(lengths));
        candidates |= index.buckets[BucketOf(bytes, k)];
    }
    // A bucket holds every line whose name hashes there: keep the true matches.
    std::uint64_t matches = 0;
    for (std::uint64_t rest = candidates; rest != 0; rest &= rest - 1) {
        const int i = __builtin_ctzll(rest);
        const int colon = index.colons[i];
        if (colon >= 0 && static_cast<std::size_t>(colon) <= name.size() &&
            SameBytes(HeaderLineTable.lines[i], name.data(), static_cast<std::size_t>(colon)))
            matches |= std::uint64_t{1} << i;
    }
    return matches;
}
