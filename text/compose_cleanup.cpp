// compose_cleanup.cpp -- removing the quoted header block from a reply or forward.
#include "text/compose_cleanup.h"

#include <climits>
#include <cstring>

#include "text/text_view.h"

namespace {

constexpr std::string_view kSignField = "X-Becky-Sign";
// The number stands right after the field name, its colon and one space.
constexpr std::size_t kSignNumberOffset = kSignField.size() + 2;
constexpr std::string_view kQuotedEmptyLine = "> \r\n";

bool IsNameCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-';
}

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
    std::size_t end = 2;
    while (end < line.size() && IsNameCharacter(line[end])) ++end;
    return end >= 3 && StartsWith(TailFrom(line, end), ": ");
}

int CutTextToLines(char* text, int lineCount)
{
    if (text == nullptr) return 0;
    char* position = text;
    for (int seen = 0; lineCount > 0 && seen < lineCount; ++seen) {
        char* lineEnd = std::strstr(position, "\r\n");
        if (lineEnd == nullptr) return static_cast<int>(std::strlen(text));
        position = lineEnd + 2;
    }
    if (lineCount > 0) *position = '\0';
    return static_cast<int>(lineCount > 0 ? position - text : std::strlen(text));
}

void StripQuotedHeaderBlock(std::string_view text, HostText& out)
{
    bool inBlock = false;
    bool blankDropped = false;
    std::size_t position = 0;
    while (position < text.size()) {
        const std::size_t lineEnd = text.find("\r\n", position);
        const std::size_t next = lineEnd == std::string_view::npos ? text.size() : lineEnd + 2;
        const std::string_view line = HeadOf(TailFrom(text, position), next - position);
        if (IsQuotedHeaderLine(line)) {
            // Everything ahead of the run stays.
            if (!inBlock) AppendWithinCapacity(out, HeadOf(text, position));
            inBlock = true;
        } else if (inBlock && !blankDropped && StartsWith(line, kQuotedEmptyLine)) {
            blankDropped = true;
        } else if (inBlock) {
            AppendWithinCapacity(out, TailFrom(text, position));
            return;
        }
        position = next;
    }
    if (!inBlock) AppendWithinCapacity(out, text);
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
