// auth_results.cpp -- an Authentication-Results field body shortened to its server name and what each result vouches for.
#include "text/viewer/auth_results.h"

#include <cstdint>
#include <cstring>

#include "text/common/ascii_case.h"
#include "text/common/byte_scan.h"

namespace {

// The bytes that end a word: blanks, the syntax of comments, "=" and ";"
// (a quoted string inside a word is read through).
constexpr std::uint8_t kEndsWord = 1;
constexpr std::uint8_t kBlank = 2;

struct ByteClasses {
    std::uint8_t of[256];
};

constexpr ByteClasses MakeByteClasses()
{
    ByteClasses classes{};
    for (unsigned char c : {' ', '\t'}) classes.of[c] = kEndsWord | kBlank;
    for (unsigned char c : {'(', ')', '=', ';', '"'}) classes.of[c] = kEndsWord;
    return classes;
}

constexpr ByteClasses kClasses = MakeByteClasses();

std::uint8_t ClassOf(char c)
{
    return kClasses.of[static_cast<unsigned char>(c)];
}

// Where the comment or quoted string that opens at text[from] ends: the
// position after its closing byte, or kNotFound when it stays open. Nesting
// is counted, not recursed into, so it costs no stack.
std::size_t SkipCommentOrQuoted(std::string_view text, std::size_t from)
{
    const bool quoted = text[from] == '"';
    std::size_t depth = 1;
    for (std::size_t i = from + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\') {
            ++i;
        } else if (quoted) {
            if (c == '"') return i + 1;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')' && --depth == 0) {
            return i + 1;
        }
    }
    return kNotFound;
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

// The next token of body from at, past blanks and comments.
Token NextToken(std::string_view body, std::size_t at)
{
    for (;;) {
        while (at < body.size() && (ClassOf(body[at]) & kBlank) != 0) ++at;
        if (at == body.size() || body[at] != '(') break;
        at = SkipCommentOrQuoted(body, at);
        if (at == kNotFound) return {TokenKind::kOpen, body.size(), body.size()};
    }
    if (at == body.size() || body[at] == ';') return {TokenKind::kItemEnd, at, at};
    if (body[at] == '=') return {TokenKind::kEquals, at, at + 1};
    if (body[at] == ')') return {TokenKind::kStray, at, at + 1};
    std::size_t end = at;
    for (;;) {
        while (end < body.size() && ClassOf(body[end]) == 0) ++end;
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

bool IsNamed(std::string_view word, std::string_view name)
{
    return word.size() == name.size() && SameIgnoringAsciiCase(word.data(), name.data(), name.size());
}

constexpr std::string_view kMailFrom = "smtp.mailfrom";
constexpr std::string_view kHelo = "smtp.helo";

// Whether a property names what the result vouches for.
bool IsKeptProperty(std::string_view name, bool hasMailFrom)
{
    static constexpr std::string_view kKept[] = {"header.from", "header.d", "header.i", kMailFrom};
    for (std::string_view kept : kKept)
        if (IsNamed(name, kept)) return true;
    return !hasMailFrom && IsNamed(name, kHelo);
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
    Put(form, TextOf(body, method));
    Put(form, "=");
    Put(form, TextOf(body, result));
    bool heloWritten = false;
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
        const Token value = NextToken(body, sign.end);
        if (value.kind != TokenKind::kWord) return kNotFound;
        const std::string_view property = TextOf(body, name);
        if (IsNamed(property, kMailFrom)) rewrite = rewrite || heloWritten;
        if (IsKeptProperty(property, hasMailFrom)) {
            heloWritten = heloWritten || IsNamed(property, kHelo);
            Put(form, " ");
            Put(form, property);
            Put(form, "=");
            Put(form, TextOf(body, value));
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
    while ((ClassOf(body[first]) & kBlank) != 0) ++first;
    std::size_t last = end;
    while (last > first && (ClassOf(body[last - 1]) & kBlank) != 0) --last;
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
