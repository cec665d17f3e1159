// field_name_index.cpp -- finding the header lines that match a chosen name.
#include "text/field_name_index.h"

#include <cstring>

#include "text/header_lines.h"

namespace {

constexpr std::size_t kIndexedLength = 64;  // field names this long or longer are not hashed

// The first min(k, 8) bytes from bytes, little-endian, zero above: read as one
// word when eight bytes there are readable, byte by byte otherwise.
inline std::uint64_t PrefixWord(const char* bytes, std::size_t k, bool eightReadable)
{
    std::uint64_t word = 0;
    if (eightReadable) {
        std::memcpy(&word, bytes, sizeof word);
        if (k < 8) word &= (std::uint64_t{1} << (8 * k)) - 1;
        return word;
    }
    for (std::size_t i = 0; i < k && i < 8; ++i) word |= std::uint64_t{static_cast<unsigned char>(bytes[i])} << (8 * i);
    return word;
}

// A bucket for the k bytes from bytes (1 <= k < 64), from their first eight,
// their last eight and k: equal byte strings always land in the same bucket.
inline unsigned BucketOf(const char* bytes, std::size_t k, bool eightReadable)
{
    const std::uint64_t head = PrefixWord(bytes, k, eightReadable);
    std::uint64_t tail = 0;
    if (k > 8) std::memcpy(&tail, bytes + k - 8, sizeof tail);
    const std::uint64_t mixed = head * 0x9E3779B97F4A7C15u ^ tail * 0xC2B2AE3D27D4EB4Fu ^ k * 0x165667B19E3779F9u;
    return static_cast<unsigned>(mixed >> 58);
}

}  // namespace

void BuildFieldNameIndex(FieldNameIndex& index)
{
    std::memset(&index, 0, sizeof index);
    for (int i = 0; i < HeaderLineTable.count; ++i) {
        const int colon = HeaderLineTable.colons[i];
        const std::uint64_t line = std::uint64_t{1} << i;
        if (colon < 0) continue;
        if (colon == 0) {
            index.emptyNames |= line;
        } else if (static_cast<std::size_t>(colon) >= kIndexedLength) {
            index.longNames |= line;
        } else {
            const std::size_t k = static_cast<std::size_t>(colon);
            index.lengths |= std::uint64_t{1} << k;
            // The line holds its colon after the name, and a NUL after itself.
            index.buckets[BucketOf(HeaderLineTable.lines[i], k, k + 1 >= 8)] |= line;
        }
    }
}

std::uint64_t LinesMatchingName(const FieldNameIndex& index, std::string_view name)
{
    // A zero-padded copy of the name's first bytes, so that every word read
    // for a prefix stays inside it.
    char padded[kIndexedLength + 8] = {};
    const std::size_t copied = name.size() < kIndexedLength ? name.size() : kIndexedLength - 1;
    if (copied > 0) std::memcpy(padded, name.data(), copied);

    std::uint64_t candidates = index.emptyNames;
    if (name.size() >= kIndexedLength) candidates |= index.longNames;
    const std::size_t longest = name.size() < kIndexedLength ? name.size() : kIndexedLength - 1;
    std::uint64_t lengths = index.lengths & ((std::uint64_t{2} << longest) - 1);
    for (; lengths != 0; lengths &= lengths - 1) {
        const std::size_t k = static_cast<std::size_t>(__builtin_ctzll(lengths));
        candidates |= index.buckets[BucketOf(padded, k, true)];
    }
    // A bucket holds every line whose name hashes there: keep the true matches.
    std::uint64_t matches = 0;
    for (std::uint64_t rest = candidates; rest != 0; rest &= rest - 1) {
        const int i = __builtin_ctzll(rest);
        if (StoredLineMatchesName(i, name)) matches |= std::uint64_t{1} << i;
    }
    return matches;
}
