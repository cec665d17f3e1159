// address_list.cpp -- the mailboxes of an address field, and a long one shown as its first few and the count of the rest.
#include "text/views/address_list.h"

#include <cstdint>
#include <cstring>

#include "text/common/byte_scan.h"

namespace {

// Whether body[from, to) holds more than spaces, tabs and comments: a
// mailbox. A comment alone names nobody ("a@x, (nobody)", the one after a
// group's ";"). An item's first byte or two mostly tell, and a comment is
// passed over once more at most, so looking back stays linear.
bool HoldsMailbox(std::string_view body, std::size_t from, std::size_t to)
{
    int comments = 0;
    for (std::size_t i = from; i < to; ++i) {
        const char c = body[i];
        if (comments > 0) {
            if (c == '\\') ++i;
            else if (c == '(') ++comments;
            else if (c == ')') --comments;
        } else if (c == '(') {
            comments = 1;
        } else if (c != ' ' && c != '\t') {
            return true;
        }
    }
    return false;
}

// Bit k is set when bytes[k] is one of the bytes the split looks at outside
// quotes and comments, for the 64 bytes from bytes.
inline std::uint64_t ListSyntaxMask(const char* bytes)
{
#if VARNOOK_SSE2
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i open = _mm_set1_epi8('(');
    const __m128i close = _mm_set1_epi8(')');
    const __m128i less = _mm_set1_epi8('<');
    const __m128i greater = _mm_set1_epi8('>');
    const __m128i comma = _mm_set1_epi8(',');
    const __m128i colon = _mm_set1_epi8(':');
    const __m128i semicolon = _mm_set1_epi8(';');
    std::uint64_t mask = 0;
    for (int part = 0; part < 4; ++part) {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * part));
        const __m128i hits = _mm_or_si128(
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(b, quote), _mm_cmpeq_epi8(b, open)),
                         _mm_or_si128(_mm_cmpeq_epi8(b, close), _mm_cmpeq_epi8(b, less))),
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(b, greater), _mm_cmpeq_epi8(b, comma)),
                         _mm_or_si128(_mm_cmpeq_epi8(b, colon), _mm_cmpeq_epi8(b, semicolon))));
        mask |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(hits))) << (16 * part);
    }
    return mask;
#else
    std::uint64_t mask = 0;
    for (std::size_t i = 0; i < kMaskChunkBytes; ++i) {
        const char c = bytes[i];
        const bool syntax =
            c == '"' || c == '(' || c == ')' || c == '<' || c == '>' || c == ',' || c == ':' || c == ';';
        mask |= static_cast<std::uint64_t>(syntax) << i;
    }
    return mask;
#endif
}

// The list syntax among the 64 bytes of body from at (fewer at its end).
std::uint64_t ListSyntaxFrom(std::string_view body, std::size_t at)
{
    if (body.size() - at >= kMaskChunkBytes) return ListSyntaxMask(body.data() + at);
    char tail[kMaskChunkBytes] = {};
    std::memcpy(tail, body.data() + at, body.size() - at);
    return ListSyntaxMask(tail);
}

// Where the quoted string or comment open at from ends: the position after
// its closing byte, or body.size() when it stays open (quoted, comments
// then tell).
std::size_t SkipQuotedOrComment(std::string_view body, std::size_t from, bool& quoted, int& comments)
{
    for (std::size_t i = from; i < body.size(); ++i) {
        const char c = body[i];
        if (c == '\\') {
            ++i;
        } else if (quoted) {
            if (c == '"') {
                quoted = false;
                return i + 1;
            }
        } else if (c == '(') {
            ++comments;
        } else if (c == ')' && --comments == 0) {
            return i + 1;
        }
    }
    return body.size();
}

// Hands take each mailbox of body in order (take returns false to stop).
// Returns 1 when body was read to its end, 0 when take stopped it, -1 when a
// quoted string, comment or bracket is left open or closed without being
// opened.
template <typename Take>
int WalkMailboxes(std::string_view body, Take&& take)
{
    bool quoted = false;
    int comments = 0;
    bool bracketed = false;
    MailboxSpan item{0, 0, kNotFound, kNotFound};
    // Ends the item at end; its text after a group's ":" is a mailbox unless
    // it is only blanks and comments.
    const auto endItem = [&](std::size_t end) {
        item.end = end;
        const bool going = !HoldsMailbox(body, item.start, end) || take(static_cast<const MailboxSpan&>(item));
        item = MailboxSpan{end + 1, 0, kNotFound, kNotFound};
        return going;
    };
    // The body is read 64 bytes at a time into a mask of its list syntax;
    // names and addresses between are never looked at byte by byte. A quote
    // or a comment is read through on its own, and the reading goes on after
    // it.
    std::size_t chunk = 0;
    while (chunk < body.size()) {
        std::size_t next = chunk + kMaskChunkBytes;
        for (std::uint64_t syntax = ListSyntaxFrom(body, chunk); syntax != 0; syntax &= syntax - 1) {
            const std::size_t i = chunk + static_cast<std::size_t>(__builtin_ctzll(syntax));
            const char c = body[i];
            if (c == ',' || c == ';') {
                // A group's closing ";" ends its last member like a comma.
                if (!bracketed && !endItem(i)) return 0;
            } else if (c == ':') {
                // What stands before a group's ":" is the group's name; a
                // source route's ":" stands inside the brackets.
                if (!bracketed) item = MailboxSpan{i + 1, 0, kNotFound, kNotFound};
            } else if (c == '<') {
                if (bracketed) return -1;
                bracketed = true;
                item.angleOpen = i;
            } else if (c == '>') {
                if (!bracketed) return -1;
                bracketed = false;
                item.angleClose = i;
            } else if (c == ')') {
                return -1;  // it closes nothing
            } else {
                quoted = c == '"';
                comments = quoted ? 0 : 1;
                next = SkipQuotedOrComment(body, i + 1, quoted, comments);
                break;
            }
        }
        chunk = next;
    }
    if (quoted || comments > 0 || bracketed) return -1;
    return endItem(body.size()) ? 1 : 0;
}

constexpr int kDefaultShownAddresses = 3;
constexpr int kMostShownAddresses = 99;

}  // namespace

int ShownAddressCount(int listLength)
{
    return listLength >= 1 && listLength <= kMostShownAddresses ? listLength : kDefaultShownAddresses;
}

int ReadMailboxes(std::string_view body, bool (*take)(const MailboxSpan& mailbox, void* context), void* context)
{
    return WalkMailboxes(body, [take, context](const MailboxSpan& mailbox) { return take(mailbox, context); });
}

int FindAddressCut(std::string_view body, int shown, AddressCut& cut)
{
    int mailboxes = 0;
    const auto count = [&](const MailboxSpan& mailbox) {
        if (++mailboxes == shown) cut.end = mailbox.end;
        return true;
    };
    if (WalkMailboxes(body, count) < 0 || mailboxes <= shown) return 0;
    cut.rest = mailboxes - shown;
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
