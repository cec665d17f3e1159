// compose_cleanup.cpp -- removing the quoted header block from a reply or forward.
#include "text/compose_cleanup.h"

#include <climits>
#include <cstring>

#include "text/byte_scan.h"
#include "text/text_view.h"

namespace {

constexpr std::string_view kSignField = "X-Becky-Sign";
// The number stands right after the field name, its colon and one space.
constexpr std::size_t kSignNumberOffset = kSignField.size() + 2;
constexpr std::string_view kQuotedEmptyLine = "> \r\n";

bool IsSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Reads a decimal number as strtol does (leading white space, one sign, digits
// up to the first non-digit, 0 without digits), clamped to the 32-bit range
// whatever the width of long.
int ParseClampedInt(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && IsSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value >= limit) {
            value = limit;
            break;
        }
    }
    return static_cast<int>(negative ? -value : value);
}

// Where the line holding position at ends, its CRLF included (a bare LF is
// no line end), or the text's end when no CRLF follows.
std::size_t NextLineStart(std::string_view text, std::size_t at)
{
    for (;;) {
        const void* found = std::memchr(text.data() + at, '\n', text.size() - at);
        if (found == nullptr) return text.size();
        const std::size_t lf = static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
        if (lf > 0 && text[lf - 1] == '\r') return lf + 1;
        at = lf + 1;
    }
}

// The start of the first quoted header line, or kNotFound. Only lines that
// start with "> " and a name character are looked at, found sixteen bytes at
// a time, so the many quoted lines of a long reply cost a scan, not a visit.
std::size_t FindFirstQuotedHeaderLine(std::string_view text)
{
    if (IsQuotedHeaderLine(text)) return 0;
    std::size_t from = 2;
    for (;;) {
        const std::size_t start = FindQuotedNameLine(text.data(), from, text.size());
        if (start == kNotFound) return kNotFound;
        const std::size_t nameEnd = SkipNameCharacters(text.data(), start + 2, text.size());
        if (StartsWith(TailFrom(text, nameEnd), ": ")) return start;
        // No line starts inside the name: an LF would have ended it.
        from = nameEnd;
    }
}

}  // namespace

int ReadSignLineCount(char* source)
{
    if (source == nullptr) return -1;
    char* headerEnd = std::strstr(source, "\r\n\r\n");
    if (headerEnd == nullptr) return -1;
    *headerEnd = '\0';
    char* field = std::strstr(source, kSignField.data());
    if (field == nullptr) return -1;
    if (char* lineEnd = std::strstr(field, "\r\n")) *lineEnd = '\0';
    char* comma = std::strchr(field, ',');
    if (comma == nullptr) return -1;
    *comma = '\0';
    // A field line shorter than the name, colon and space holds no number.
    const std::string_view fieldText(field, static_cast<std::size_t>(comma - field));
    if (fieldText.size() < kSignNumberOffset) return 0;
    return ParseClampedInt(TailFrom(fieldText, kSignNumberOffset));
}

bool IsQuotedHeaderLine(std::string_view line)
{
    if (line.size() < 2 || line[0] != '>' || line[1] != ' ') return false;
    // The name runs over letters and "-" only, so the first ": " must come
    // right where that run ends; the run also stops at the line's CR.
    const std::size_t end = SkipNameCharacters(line.data(), 2, line.size());
    return end >= 3 && StartsWith(TailFrom(line, end), ": ");
}

int CutTextToLines(char* text, int lineCount)
{
    if (text == nullptr) return 0;
    const std::size_t length = std::strlen(text);
    if (lineCount <= 0) return static_cast<int>(length);
    const std::size_t end = FindAfterCrlfs(text, length, static_cast<std::size_t>(lineCount));
    if (end == kNotFound) return static_cast<int>(length);
    text[end] = '\0';
    return static_cast<int>(end);
}

void StripQuotedHeaderBlock(std::string_view text, HostText& out)
{
    const std::size_t runStart = FindFirstQuotedHeaderLine(text);
    if (runStart == kNotFound) {
        AppendWithinCapacity(out, text);
        return;
    }
    // The run: quoted header lines, and the first quoted empty line among or
    // right after them; the first other line and all after it stay.
    bool blankDropped = false;
    std::size_t position = runStart;
    while (position < text.size()) {
        const std::string_view rest = TailFrom(text, position);
        if (IsQuotedHeaderLine(rest)) {
            position = NextLineStart(text, position + 2);
        } else if (!blankDropped && StartsWith(rest, kQuotedEmptyLine)) {
            blankDropped = true;
            position += kQuotedEmptyLine.size();
        } else {
            break;
        }
    }
    AppendWithinCapacity(out, HeadOf(text, runStart));
    AppendWithinCapacity(out, TailFrom(text, position));
}

int CleanComposition(HostWindow composition, int mode)
{
    if (mode != 5 && mode != 6) return 0;
    // One byte more than the host is told, so the type always ends in a NUL.
    char mimeType[256] = {};
    char* text = HostApi.BKA_CompGetText(composition, mimeType, 255);
    if (text == nullptr || std::strcmp(mimeType, "text/plain") != 0) return 0;

    const int lineCount = ReadSignLineCount(HostApi.BKA_CompGetSource(composition));
    const int length = CutTextToLines(text, lineCount);

    HostText out;
    if (StartHostTextWithCapacity(out, length + 1) < 0) return 0;
    StripQuotedHeaderBlock(std::string_view(text, static_cast<std::size_t>(length)), out);
    HostApi.BKA_CompSetText(composition, 0, out.data);
    return 1;
}
