// address_list.cpp -- a long address field shown as its first few addresses and the count of the rest.
#include "text/viewer/address_list.h"

#include <cstring>

#include "text/common/ascii_case.h"
#include "text/common/byte_scan.h"

namespace {

constexpr std::string_view kAddressFieldNames[] = {
    "from", "sender", "reply-to", "to", "cc", "bcc",
    "resent-from", "resent-sender", "resent-to", "resent-cc", "resent-bcc",
};

bool SameIgnoringCase(std::string_view a, std::string_view lower)
{
    if (a.size() != lower.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != lower[i]) return false;
    return true;
}

// Whether body[from, to) holds more than spaces and tabs; an item's first
// byte or two tell, so looking back costs next to nothing.
bool HoldsText(std::string_view body, std::size_t from, std::size_t to)
{
    for (std::size_t i = from; i < to; ++i)
        if (body[i] != ' ' && body[i] != '\t') return true;
    return false;
}

bool IsListSyntax(char c)
{
    return c == '"' || c == '(' || c == ')' || c == '<' || c == '>' || c == ',';
}

// The first position from i on whose byte is list syntax, or body.size().
// Most of a list is names and addresses: sixteen of their bytes are passed
// over at a time where the compiler has SSE2.
std::size_t SkipToListSyntax(std::string_view body, std::size_t i)
{
#if VARNOOK_SSE2
    for (; i + 16 <= body.size(); i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(body.data() + i));
        __m128i hits = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('"'));
        for (char c : {'(', ')', '<', '>', ','}) hits = _mm_or_si128(hits, _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)));
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hits));
        if (mask != 0) return i + static_cast<std::size_t>(__builtin_ctz(mask));
    }
#endif
    while (i < body.size() && !IsListSyntax(body[i])) ++i;
    return i;
}

constexpr int kDefaultShownAddresses = 3;
constexpr int kMostShownAddresses = 99;

}  // namespace

bool IsAddressFieldName(std::string_view name)
{
    for (std::string_view known : kAddressFieldNames)
        if (SameIgnoringCase(name, known)) return true;
    return false;
}

int ShownAddressCount(int listLength)
{
    return listLength >= 1 && listLength <= kMostShownAddresses ? listLength : kDefaultShownAddresses;
}

int FindAddressCut(std::string_view body, int shown, AddressCut& cut)
{
    bool quoted = false;
    int comments = 0;
    bool bracketed = false;
    std::size_t itemStart = 0;
    int items = 0;
    bool cutFound = false;
    for (std::size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        if (quoted || comments > 0) {
            if (c == '\\') {
                ++i;
            } else if (quoted) {
                quoted = c != '"';
            } else if (c == '(') {
                ++comments;
            } else if (c == ')') {
                --comments;
            }
            continue;
        }
        switch (c) {
        case '"': quoted = true; break;
        case '(': comments = 1; break;
        case ')': return 0;
        case '<':
            if (bracketed) return 0;
            bracketed = true;
            break;
        case '>':
            if (!bracketed) return 0;
            bracketed = false;
            break;
        case ',':
            if (bracketed) break;
            if (HoldsText(body, itemStart, i) && ++items == shown && !cutFound) {
                cut.end = i;
                cutFound = true;
            }
            itemStart = i + 1;
            break;
        default:
            // The loop's ++i then lands on the syntax byte found.
            i = SkipToListSyntax(body, i) - 1;
            break;
        }
    }
    if (quoted || comments > 0 || bracketed) return 0;
    if (HoldsText(body, itemStart, body.size())) ++items;
    if (!cutFound || items <= shown) return 0;
    cut.rest = items - shown;
    return 1;
}

std::size_t WriteAddressCount(int rest, bool english, char* note)
{
    char digits[12];
    std::size_t count = 0;
    unsigned value = rest > 0 ? static_cast<unsigned>(rest) : 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    // " and K more", or " 他K件" (U+4ED6, U+4EF6) in code page 932.
    const std::string_view before = english ? " and " : " \x91\xbc";
    const std::string_view after = english ? " more" : "\x8c\x8f";
    std::size_t length = 0;
    std::memcpy(note, before.data(), before.size());
    length += before.size();
    while (count > 0) note[length++] = digits[--count];
    std::memcpy(note + length, after.data(), after.size());
    return length + after.size();
}
