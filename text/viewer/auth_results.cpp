// auth_results.cpp -- an Authentication-Results field body shortened to its server name and what each result vouches for.
#include "text/viewer/auth_results.h"

#include <cstring>

#include "text/common/ascii_case.h"
#include "text/common/byte_scan.h"

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Where the comment or quoted string that opens at text[from] ends: the
// position after its closing byte, or kNotFound when it stays open.
std::size_t SkipCommentOrQuoted(std::string_view text, std::size_t from)
{
    const bool quoted = text[from] == '"';
    std::size_t depth = 1;  // counted, not recursed: nesting costs no stack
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

// Where the item that starts at from ends: at the next ";" outside comments
// and quoted strings, or at the body's end.
std::size_t FindItemEnd(std::string_view body, std::size_t from)
{
    for (std::size_t i = from; i < body.size(); ++i) {
        const char c = body[i];
        if (c == ';') return i;
        if (c == '(' || c == '"') {
            const std::size_t after = SkipCommentOrQuoted(body, i);
            if (after == kNotFound) return body.size();
            i = after - 1;
        }
    }
    return body.size();
}

enum class TokenKind { kWord, kEquals, kEnd, kBad };

struct Token {
    TokenKind kind;
    std::size_t start;
    std::size_t end;
};

// The item's next token from at, past blanks and comments: a word (a run of
// bytes and quoted strings up to a blank, a comment, "=" or ")"), an "=", the
// item's end, or what makes it unreadable (a comment or quoted string left
// open, a stray ")").
Token NextToken(std::string_view item, std::size_t at)
{
    while (at < item.size()) {
        if (IsBlank(item[at])) {
            ++at;
        } else if (item[at] == '(') {
            at = SkipCommentOrQuoted(item, at);
            if (at == kNotFound) return {TokenKind::kBad, 0, 0};
        } else {
            break;
        }
    }
    if (at == item.size()) return {TokenKind::kEnd, at, at};
    if (item[at] == '=') return {TokenKind::kEquals, at, at + 1};
    if (item[at] == ')') return {TokenKind::kBad, 0, 0};
    std::size_t end = at;
    while (end < item.size()) {
        const char c = item[end];
        if (IsBlank(c) || c == '(' || c == ')' || c == '=') break;
        if (c == '"') {
            end = SkipCommentOrQuoted(item, end);
            if (end == kNotFound) return {TokenKind::kBad, 0, 0};
        } else {
            ++end;
        }
    }
    return {TokenKind::kWord, at, end};
}

std::string_view TextOf(std::string_view item, const Token& token)
{
    return {item.data() + token.start, token.end - token.start};
}

bool IsNamed(std::string_view word, std::string_view name)
{
    return word.size() == name.size() && SameIgnoringAsciiCase(word.data(), name.data(), name.size());
}

// Whether a property names what the result vouches for.
bool IsKeptProperty(std::string_view name, bool hasMailFrom)
{
    static constexpr std::string_view kKept[] = {"header.from", "header.d", "header.i", "smtp.mailfrom"};
    for (std::string_view kept : kKept)
        if (IsNamed(name, kept)) return true;
    return !hasMailFrom && IsNamed(name, "smtp.helo");
}

// The shown form being written; with out null, only its length is counted.
struct ShortForm {
    char* out;
    std::size_t length;
    bool empty;  // no item shown yet
};

void Put(ShortForm& form, std::string_view bytes)
{
    if (form.out != nullptr && !bytes.empty()) std::memcpy(form.out + form.length, bytes.data(), bytes.size());
    form.length += bytes.size();
}

void StartItem(ShortForm& form)
{
    Put(form, form.empty ? " " : "; ");
    form.empty = false;
}

// Reads item as a result: method=result and name=value properties. When it
// reads so, writes it as shown (with write) and returns true; hasMailFrom is
// whether it holds smtp.mailfrom (a first pass, without write, finds it).
bool ReadResult(std::string_view item, ShortForm* write, bool& hasMailFrom)
{
    Token method = NextToken(item, 0);
    const Token equals = NextToken(item, method.end);
    const Token result = NextToken(item, equals.end);
    if (method.kind != TokenKind::kWord || equals.kind != TokenKind::kEquals || result.kind != TokenKind::kWord)
        return false;
    if (write != nullptr) {
        Put(*write, TextOf(item, method));
        Put(*write, "=");
        Put(*write, TextOf(item, result));
    }
    std::size_t at = result.end;
    for (;;) {
        const Token name = NextToken(item, at);
        if (name.kind == TokenKind::kEnd) return true;
        const Token sign = NextToken(item, name.end);
        const Token value = NextToken(item, sign.end);
        if (name.kind != TokenKind::kWord || sign.kind != TokenKind::kEquals || value.kind != TokenKind::kWord)
            return false;
        const std::string_view property = TextOf(item, name);
        if (write == nullptr) {
            hasMailFrom = hasMailFrom || IsNamed(property, "smtp.mailfrom");
        } else if (IsKeptProperty(property, hasMailFrom)) {
            Put(*write, " ");
            Put(*write, property);
            Put(*write, "=");
            Put(*write, TextOf(item, value));
        }
        at = value.end;
    }
}

// Whether the item is a server name: words alone, no "=" outside comments
// and quoted strings.
bool IsServerName(std::string_view item)
{
    Token token = NextToken(item, 0);
    while (token.kind == TokenKind::kWord) token = NextToken(item, token.end);
    return token.kind == TokenKind::kEnd;
}

void ShowItem(ShortForm& form, std::string_view item, bool first)
{
    const Token word = NextToken(item, 0);
    if (word.kind == TokenKind::kEnd) return;  // only blanks and comments
    if (first && word.kind == TokenKind::kWord && IsServerName(item)) {
        StartItem(form);
        Put(form, TextOf(item, word));
        return;
    }
    bool hasMailFrom = false;
    if (ReadResult(item, nullptr, hasMailFrom)) {
        StartItem(form);
        ReadResult(item, &form, hasMailFrom);
        return;
    }
    std::size_t start = 0;
    std::size_t end = item.size();
    while (start < end && IsBlank(item[start])) ++start;
    while (end > start && IsBlank(item[end - 1])) --end;
    StartItem(form);
    Put(form, {item.data() + start, end - start});
}

}  // namespace

std::size_t ShortenAuthenticationResults(std::string_view body, char* out)
{
    ShortForm form{out, 0, true};
    std::size_t start = 0;
    for (bool first = true;; first = false) {
        const std::size_t end = FindItemEnd(body, start);
        ShowItem(form, {body.data() + start, end - start}, first);
        if (end == body.size()) break;
        start = end + 1;
    }
    return form.length;
}
