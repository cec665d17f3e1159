// compose_cleanup.cpp -- removing the quoted header block from a reply or forward.
#include "text/reply/compose_cleanup.h"

#include <climits>
#include <cstring>

#include "text/common/byte_scan.h"
#include "text/common/text_view.h"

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

// The start of the line whose quoted name ends at the ": " at colon, or
// kNotFound when no quoted header line has its name end there: the bytes
// before the colon must be name characters back to "> " at a line's start.
std::size_t QuotedNameLineStart(std::string_view text, std::size_t colon)
{
    std::size_t name = colon;
    while (name > 0 && IsNameCharacter(text[name - 1])) --name;
    if (name == colon || name < 2 || text[name - 2] != '>' || text[name - 1] != ' ') return kNotFound;
    const std::size_t start = name - 2;
    if (start == 0 || (start >= 2 && text[start - 2] == '\r' && text[start - 1] == '\n')) return start;
    return kNotFound;
}

// The start of the first quoted header line whose ": " stands in
// [from, size - 1), or kNotFound. A quoted header line holds ": " right after
// its name, so only the places of ": " are looked at, found sixteen bytes at a
// time, and each is checked backwards: the many lines of a long reply without
// ": " cost a scan, not a visit each. Walks back from different places never
// cover the same byte (the space after a colon ends each).
std::size_t FindQuotedHeaderLine(const char* text, std::size_t from, std::size_t size)
{
    const std::string_view view(text, size);
    for (;;) {
        const std::size_t colon = FindColonSpace(text, from, size);
        if (colon == kNotFound) return kNotFound;
        const std::size_t start = QuotedNameLineStart(view, colon);
        if (start != kNotFound) return start;
        from = colon + 1;
    }
}

struct CompositionScan {
    std::size_t length;    // of the text, after the cut when there is one
    bool cut;              // the lineCount-th CRLF ends the text early
    std::size_t runStart;  // first quoted header line within length, or kNotFound
};

// One read of a NUL-terminated text, in pieces small enough to stay in the
// cache: each piece is searched for the NUL (memchr stops there, however
// long the piece it is given), then its CRLFs are counted up to lineCount
// (when above 0) and, when findRun is set and none was found yet, its ": "
// looked at for the first quoted header line. Writes nothing.
CompositionScan ScanComposition(const char* text, int lineCount, bool findRun)
{
    constexpr std::size_t kPiece = 16 * 1024;
    CompositionScan scan{0, false, kNotFound};
    std::size_t seen = 0;
    for (std::size_t at = 0;; at += kPiece) {
        const void* nul = std::memchr(text + at, '\0', kPiece);
        const std::size_t end =
            nul != nullptr ? static_cast<std::size_t>(static_cast<const char*>(nul) - text) : at + kPiece;
        const std::size_t after =
            lineCount > 0 ? FindAfterCrlfs(text, at, end, static_cast<std::size_t>(lineCount), seen) : kNotFound;
        const bool last = nul != nullptr || after != kNotFound;
        scan.length = after != kNotFound ? after : end;
        scan.cut = after != kNotFound;
        if (findRun && scan.runStart == kNotFound) {
            // A ": " may run over into the next piece: its first byte counts.
            scan.runStart = FindQuotedHeaderLine(text, at, last ? scan.length : end + 1);
        }
        if (last) return scan;
    }
}

// Appends text to out without the run of quoted header lines that starts at
// runStart (kNotFound: none) and the first quoted empty line among or right
// after them; the first other line and all after it stay.
void AppendWithoutQuotedRun(std::string_view text, std::size_t runStart, HostText& out)
{
    if (runStart == kNotFound) {
        AppendWithinCapacity(out, text);
        return;
    }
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
    if (lineCount <= 0) return static_cast<int>(std::strlen(text));
    const CompositionScan scan = ScanComposition(text, lineCount, false);
    if (scan.cut) text[scan.length] = '\0';
    return static_cast<int>(scan.length);
}

void StripQuotedHeaderBlock(std::string_view text, HostText& out)
{
    AppendWithoutQuotedRun(text, FindQuotedHeaderLine(text.data(), 0, text.size()), out);
}

int CleanComposition(HostWindow composition, int mode)
{
    if (mode != 5 && mode != 6) return 0;
    // One byte more than the host is told, so the type always ends in a NUL.
    char mimeType[256] = {};
    char* text = HostApi.BKA_CompGetText(composition, mimeType, 255);
    if (text == nullptr || std::strcmp(mimeType, "text/plain") != 0) return 0;

    // The cut and the search for the quoted run share one read of the text;
    // a run that starts before the cut is the same on the cut text, since the
    // cut falls right after a CRLF and a name never runs over a line's end.
    const int lineCount = ReadSignLineCount(HostApi.BKA_CompGetSource(composition));
    const CompositionScan scan = ScanComposition(text, lineCount, true);
    if (scan.cut) text[scan.length] = '\0';

    HostText out;
    if (StartHostTextWithCapacity(out, static_cast<int>(scan.length) + 1) < 0) return 0;
    AppendWithoutQuotedRun(std::string_view(text, scan.length), scan.runStart, out);
    HostApi.BKA_CompSetText(composition, 0, out.data);
    return 1;
}
