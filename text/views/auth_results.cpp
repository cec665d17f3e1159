// auth_results.cpp -- an Authentication-Results field body shortened to its server name and what each result vouches for.
#include "text/views/auth_results.h"

#include <cstring>

#include "text/common/ascii_case.h"
#include "text/common/byte_scan.h"

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

#if VARNOOK_SSE2
// Bit k of the result is set when bytes[k] is one of the stops, for the 16
// bytes from bytes.
template <char... stops>
int StopMask(const char* bytes)
{
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    __m128i hits = _mm_setzero_si128();
    ((hits = _mm_or_si128(hits, _mm_cmpeq_epi8(block, _mm_set1_epi8(stops)))), ...);
    return _mm_movemask_epi8(hits);
}
#endif

// The first position from at whose byte is one of the stops, or
// text.size(). Words and comments are mostly plain text, so they are passed
// over sixteen bytes at a time.
template <char... stops>
std::size_t FindStop(std::string_view text, std::size_t at)
{
#if VARNOOK_SSE2
    for (; at + 16 <= text.size(); at += 16) {
        const int mask = StopMask<stops...>(text.data() + at);
        if (mask != 0) return at + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
    }
#endif
    for (; at < text.size(); ++at)
        if (((text[at] == stops) || ...)) return at;
    return text.size();
}

// Where the comment or quoted string that opens at text[from] ends: the
// position after its closing byte, or kNotFound when it stays open. Nesting
// is counted, not recursed into, so it costs no stack.
[[gnu::noinline]] std::size_t SkipCommentOrQuoted(std::string_view text, std::size_t from)
{
    if (text[from] == '"') {
        for (std::size_t i = from + 1;; i += 2) {
            i = FindStop<'"', '\\'>(text, i);
            if (i >= text.size()) return kNotFound;
            if (text[i] == '"') return i + 1;
        }
    }
    std::size_t depth = 1;
    for (std::size_t i = from + 1;; ++i) {
        i = FindStop<'(', ')', '\\'>(text, i);
        if (i >= text.size()) return kNotFound;
        const char c = text[i];
        if (c == '\\') ++i;
        else if (c == '(') ++depth;
        else if (--depth == 0) return i + 1;
    }
}

enum class TokenKind {
    kWord,
    kEquals,
    kItemEnd,  // at a ";" or the body's end
    kStray,    // a ")" that closes nothing
    kOpen,     // a comment or quoted string left open: it runs to the body's end
};

struct Token {
    TokenKind kind;
    std::size_t start;
    std::size_t end;
};

// The next token of body from at, past blanks and comments. A property's
// value (asValue) runs to the next blank, ";", "(" or ")" outside quotes, so
// an "=" inside it is its own (the return paths of VERP and SRS,
// "bounces+1-a=b.example@c.example"), and at the item's end it is an empty
// word, as providers write an empty return path or a From without a domain
// ("smtp.mailfrom=;"); any other word also ends at an "=".
template <bool asValue = false>
[[gnu::always_inline]] inline Token NextToken(std::string_view body, std::size_t at)
{
    const std::size_t from = at;
    for (;;) {
        while (at < body.size() && IsBlank(body[at])) ++at;
        if (at == body.size() || body[at] != '(') break;
        at = SkipCommentOrQuoted(body, at);
        if (at == kNotFound) return {TokenKind::kOpen, body.size(), body.size()};
    }
    if (at == body.size() || body[at] == ';') {
        if constexpr (asValue) return {TokenKind::kWord, from, from};
        return {TokenKind::kItemEnd, at, at};
    }
    if (!asValue && body[at] == '=') return {TokenKind::kEquals, at, at + 1};
    if (body[at] == ')') return {TokenKind::kStray, at, at + 1};
    std::size_t end = at;
    for (;;) {
        if constexpr (asValue) end = FindStop<' ', '\t', '(', ')', ';', '"'>(body, end);
        else end = FindStop<' ', '\t', '(', ')', '=', ';', '"'>(body, end);
        if (end == body.size() || body[end] != '"') break;
        end = SkipCommentOrQuoted(body, end);
        if (end == kNotFound) return {TokenKind::kOpen, body.size(), body.size()};
    }
    return {TokenKind::kWord, at, end};
}

// Where the item goes on from after ends: its ";", or the body's end.
std::size_t FindItemEnd(std::string_view body, Token token)
{
    while (token.kind != TokenKind::kItemEnd && token.kind != TokenKind::kOpen) token = NextToken(body, token.end);
    return token.start;
}

std::string_view TextOf(std::string_view body, const Token& token)
{
    return {body.data() + token.start, token.end - token.start};
}

// The last letter first: the properties dropped most (header.s, header.b)
// differ from the kept ones of their length there.
bool IsNamed(std::string_view word, std::string_view name)
{
    return word.size() == name.size() && LowerAscii(word.back()) == name.back() &&
           SameIgnoringAsciiCase(word.data(), name.data(), name.size());
}

constexpr std::string_view kHelo = "smtp.helo";

// The return path SPF checked; some receivers still write the older
// "smtp.mail" for it.
bool IsMailFrom(std::string_view name)
{
    return IsNamed(name, "smtp.mailfrom") || IsNamed(name, "smtp.mail");
}

// Whether a property names what the result vouches for.
bool IsKeptProperty(std::string_view name, bool hasMailFrom)
{
    static constexpr std::string_view kKept[] = {"header.from", "header.d", "header.i"};
    for (std::string_view kept : kKept)
        if (IsNamed(name, kept)) return true;
    return IsMailFrom(name) || (!hasMailFrom && IsNamed(name, kHelo));
}

// The shown form being written; with out null, only its length is counted.
struct ShortForm {
    char* out;
    std::size_t length;
};

void Put(ShortForm& form, std::string_view bytes)
{
    if (form.out != nullptr && !bytes.empty()) std::memcpy(form.out + form.length, bytes.data(), bytes.size());
    form.length += bytes.size();
}

// Writes name=value; as one piece when nothing stands around the "=", as
// results mostly are written.
void PutPair(ShortForm& form, std::string_view body, const Token& name, const Token& sign, const Token& value)
{
    if (sign.start == name.end && value.start == sign.end) {
        Put(form, {body.data() + name.start, value.end - name.start});
        return;
    }
    Put(form, TextOf(body, name));
    Put(form, "=");
    Put(form, TextOf(body, value));
}

// Writes the result item whose method is the token method: method=result and
// the kept properties. Returns the item's end (its ";" or the body's end), or
// kNotFound when it does not read so; what it wrote is then to be taken back.
// With hasMailFrom clear, a smtp.helo before a smtp.mailfrom is written and
// hasMailFrom set: the item is to be written again.
std::size_t WriteResult(std::string_view body, Token method, ShortForm& form, bool& hasMailFrom)
{
    const Token equals = NextToken(body, method.end);
    if (method.kind != TokenKind::kWord || equals.kind != TokenKind::kEquals) return kNotFound;
    const Token result = NextToken(body, equals.end);
    if (result.kind != TokenKind::kWord) return kNotFound;
    PutPair(form, body, method, equals, result);
    bool heloWritten = false;
    bool mailFromSeen = false;
    bool rewrite = false;
    for (std::size_t at = result.end;;) {
        const Token name = NextToken(body, at);
        if (name.kind == TokenKind::kItemEnd) {
            if (rewrite) hasMailFrom = true;
            return name.start;
        }
        if (name.kind != TokenKind::kWord) return kNotFound;
        const Token sign = NextToken(body, name.end);
        if (sign.kind != TokenKind::kEquals) return kNotFound;
        const Token value = NextToken<true>(body, sign.end);
        if (value.kind != TokenKind::kWord) return kNotFound;
        const std::string_view property = TextOf(body, name);
        if (IsMailFrom(property)) {
            rewrite = rewrite || heloWritten;
            mailFromSeen = true;
        }
        if (IsKeptProperty(property, hasMailFrom || mailFromSeen)) {
            heloWritten = heloWritten || IsNamed(property, kHelo);
            Put(form, " ");
            PutPair(form, body, name, sign, value);
        }
        at = value.end;
    }
}

// Shows the item that starts at start (the body's first with firstItem);
// returns where it ends.
std::size_t ShowItem(std::string_view body, std::size_t start, bool firstItem, ShortForm& form)
{
    const Token word = NextToken(body, start);
    if (word.kind == TokenKind::kItemEnd) return word.start;  // only blanks and comments
    const std::size_t taken = form.length;
    Put(form, taken == 0 ? " " : "; ");
    if (firstItem && word.kind == TokenKind::kWord) {
        // A server name is words alone; it shows as its first.
        Token next = NextToken(body, word.end);
        while (next.kind == TokenKind::kWord) next = NextToken(body, next.end);
        if (next.kind == TokenKind::kItemEnd) {
            Put(form, TextOf(body, word));
            return next.start;
        }
    }
    const std::size_t shownFrom = form.length;
    bool hasMailFrom = false;
    std::size_t end = WriteResult(body, word, form, hasMailFrom);
    if (end != kNotFound && hasMailFrom) {
        form.length = shownFrom;
        end = WriteResult(body, word, form, hasMailFrom);
    }
    if (end != kNotFound) return end;
    // Shown as it stands, without the blanks around it.
    form.length = shownFrom;
    end = FindItemEnd(body, word);
    std::size_t first = start;
    while (IsBlank(body[first])) ++first;
    std::size_t last = end;
    while (last > first && IsBlank(body[last - 1])) --last;
    Put(form, {body.data() + first, last - first});
    return end;
}

}  // namespace

std::size_t ShortenAuthenticationResults(std::string_view body, char* out)
{
    ShortForm form{out, 0};
    for (std::size_t start = 0, item = 0;; ++item) {
        const std::size_t end = ShowItem(body, start, item == 0, form);
        if (end == body.size()) break;
        start = end + 1;
    }
    return form.length;
}
