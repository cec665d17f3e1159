// compose_cleanup.cpp -- removing the quoted copy of a shown block from a reply or forward.
#include "text/reply/compose_cleanup.h"

#include <climits>
#include <cstring>

#include "text/common/byte_scan.h"
#include "text/common/text_view.h"
#include "text/reply/block_lines.h"

namespace {

constexpr std::string_view kSignField = "X-Becky-Sign";
// The number stands right after the field name, its colon and one space.
constexpr std::size_t kSignNumberOffset = kSignField.size() + 2;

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

// The line from start up to next (NextLineStart's answer), without its CRLF.
std::string_view LineAt(std::string_view text, std::size_t start, std::size_t next)
{
    if (next - start >= 2 && text[next - 2] == '\r' && text[next - 1] == '\n') next -= 2;
    return std::string_view(text.data() + start, next - start);
}

// The start of the line holding position at; floor is a line start at or
// before it.
std::size_t LineStartBefore(std::string_view text, std::size_t floor, std::size_t at)
{
    for (std::size_t i = at; i > floor + 1; --i)
        if (text[i - 1] == '\n' && text[i - 2] == '\r') return i;
    return floor;
}

constexpr std::size_t kMaxQuoteMark = 8;

// A quote mark is what a client puts ahead of each quoted line: "> ", ">",
// "| ", ">> ", a full-width "＞" in code page 932. Letters and digits would be
// the quoted text itself.
bool IsQuoteMark(std::string_view mark)
{
    if (mark.empty() || mark.size() > kMaxQuoteMark) return false;
    bool visible = false;
    for (char c : mark) {
        const bool alphanumeric = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (c == '\r' || c == '\n' || alphanumeric) return false;
        visible = visible || (c != ' ' && c != '\t');
    }
    return visible;
}

// line (without its CRLF) is mark followed by blockLine, both compared
// without their trailing spaces and tabs.
bool IsQuotedBlockLine(std::string_view line, std::string_view mark, std::string_view blockLine)
{
    const std::string_view shown = TrimmedLine(blockLine);
    const std::string_view quoted = TrimmedLine(line);
    if (shown.empty()) return quoted == TrimmedLine(mark);
    return quoted.size() == mark.size() + shown.size() && StartsWith(quoted, mark) &&
           std::memcmp(quoted.data() + mark.size(), shown.data(), shown.size()) == 0;
}

// What the search needs of one remembered block.
struct BlockStart {
    std::string_view first;  // its first line, trimmed
    std::string_view rest;   // the lines after it
};

// The marks whose first line is known, and what is left for finding more:
// finding one walks the lines from the top, so the walks together are held to
// a bound linear in the text, after which a mark counts as already used.
struct MarkLines {
    static constexpr int kKept = 8;
    char marks[kKept][kMaxQuoteMark];
    std::size_t sizes[kKept];
    std::size_t firstLines[kKept];
    int count;
    int next;
    std::size_t budget;
};

// Whether line is the first line of text to begin with mark (line begins
// with it).
bool IsFirstLineWithMark(std::string_view text, std::size_t line, std::string_view mark, MarkLines& known)
{
    for (int i = 0; i < known.count; ++i)
        if (known.sizes[i] == mark.size() && std::memcmp(known.marks[i], mark.data(), mark.size()) == 0)
            return known.firstLines[i] == line;
    std::size_t first = 0;
    while (first < line && !StartsWith(TailFrom(text, first), mark)) {
        const std::size_t next = NextLineStart(text, first);
        if (next - first > known.budget) return false;
        known.budget -= next - first;
        first = next;
    }
    const int slot = known.next;
    known.next = (known.next + 1) % MarkLines::kKept;
    if (known.count < MarkLines::kKept) ++known.count;
    std::memcpy(known.marks[slot], mark.data(), mark.size());
    known.sizes[slot] = mark.size();
    known.firstLines[slot] = first;
    return first == line;
}

// Where the copy of the block's later lines ends when they stand from at on,
// each behind mark; kNotFound when they do not. cutShort is set when the
// text ended before the block did.
std::size_t CopyEnd(std::string_view text, std::size_t at, std::string_view mark, std::string_view rest, bool& cutShort)
{
    while (!rest.empty()) {
        const std::string_view blockLine = FirstBlockLine(rest);
        rest = TailFrom(rest, blockLine.size() + 2);
        if (at >= text.size()) {
            cutShort = true;
            return kNotFound;
        }
        const std::size_t next = NextLineStart(text, at);
        if (!IsQuotedBlockLine(LineAt(text, at, next), mark, blockLine)) return kNotFound;
        at = next;
    }
    return at;
}

struct QuotedCopy {
    std::size_t start;  // kNotFound: none
    std::size_t end;
    int block;          // the index of the block in shown
    bool cutShort;      // a copy looked at ran into the text's end
};

// The quoted copy of the newest block of shown that has one. Every block's
// first line holds a ":" as the viewer shows it (a field's name ends there);
// when all do, only lines with a ":" before colonsEnd are looked at, found
// by a library search; otherwise every line is.
QuotedCopy FindQuotedCopy(std::string_view text, std::size_t colonsEnd, const ShownBlocks& shown)
{
    BlockStart starts[kMaxShownBlocks];
    bool allHaveColons = true;
    for (int i = 0; i < shown.count; ++i) {
        const std::string_view block(shown.blocks[i].bytes, shown.blocks[i].size);
        const std::string_view first = FirstBlockLine(block);
        starts[i] = {TrimmedLine(first), TailFrom(block, first.size() + 2)};
        if (!starts[i].first.empty())
            allHaveColons = allHaveColons && std::memchr(first.data(), ':', first.size()) != nullptr;
    }
    const std::size_t end = allHaveColons ? colonsEnd : text.size();
    MarkLines known{};
    known.budget = text.size() + kShownBlocksBytes;
    QuotedCopy copy{kNotFound, 0, shown.count, false};
    int newest = shown.count;  // the block whose copy was found; none older counts
    for (std::size_t at = 0; at < end && newest > 0;) {
        std::size_t start = at;
        std::size_t from = at;
        if (allHaveColons) {
            const void* colon = std::memchr(text.data() + at, ':', end - at);
            if (colon == nullptr) break;
            from = static_cast<std::size_t>(static_cast<const char*>(colon) - text.data());
            start = LineStartBefore(text, at, from);
        }
        const std::size_t next = NextLineStart(text, from);
        const std::string_view line = TrimmedLine(LineAt(text, start, next));
        for (int i = 0; i < newest; ++i) {
            const std::string_view first = starts[i].first;
            if (first.empty() || line.size() <= first.size() || line.size() - first.size() > kMaxQuoteMark) continue;
            const std::string_view mark = HeadOf(line, line.size() - first.size());
            if (std::memcmp(line.data() + mark.size(), first.data(), first.size()) != 0 || !IsQuoteMark(mark))
                continue;
            if (!IsFirstLineWithMark(text, start, mark, known)) continue;
            const std::size_t copyEnd = CopyEnd(text, next, mark, starts[i].rest, copy.cutShort);
            if (copyEnd == kNotFound) continue;
            copy.start = start;
            copy.end = copyEnd;
            copy.block = newest = i;
        }
        at = next;
    }
    return copy;
}

struct CompositionScan {
    std::size_t length;  // of the text, after the cut when there is one
    bool cut;            // the lineCount-th CRLF ends the text early
    QuotedCopy copy;     // of a block of shown
};

// One read of a NUL-terminated text, in pieces small enough to stay in the
// cache: each piece is searched for the NUL (memchr stops there, however
// long the piece it is given), then its CRLFs are counted up to lineCount
// (when above 0) and it is looked at for a ":", so that the search for a
// quoted copy can leave out the pieces after the last one with a ":". A
// reply's copy stands at its top: when the first piece holds a copy of the
// newest block, wholly, that is the answer, and the other pieces need no
// look for ":". Writes nothing.
CompositionScan ScanComposition(const char* text, int lineCount, const ShownBlocks& shown)
{
    constexpr std::size_t kPiece = 16 * 1024;
    CompositionScan scan{0, false, QuotedCopy{kNotFound, 0, shown.count, false}};
    bool findColons = shown.count > 0;
    std::size_t colonsEnd = 0;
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
        if (findColons && scan.length > at && std::memchr(text + at, ':', scan.length - at) != nullptr)
            colonsEnd = scan.length;
        if (findColons && at == 0) {
            // A copy that ran into the piece's end may go on past it, and one
            // that ends at it may have more of its last line there.
            const QuotedCopy copy = FindQuotedCopy(std::string_view(text, scan.length), colonsEnd, shown);
            if (last || (copy.block == 0 && !copy.cutShort && copy.end < scan.length)) {
                scan.copy = copy;
                findColons = false;
            }
        }
        if (last) {
            if (findColons) scan.copy = FindQuotedCopy(std::string_view(text, scan.length), colonsEnd, shown);
            return scan;
        }
    }
}

// Appends text to out without the bytes of copy.
void AppendWithoutCopy(std::string_view text, QuotedCopy copy, HostText& out)
{
    if (copy.start == kNotFound) {
        AppendWithinCapacity(out, text);
        return;
    }
    AppendWithinCapacity(out, HeadOf(text, copy.start));
    AppendWithinCapacity(out, TailFrom(text, copy.end));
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

int CutTextToLines(char* text, int lineCount)
{
    if (text == nullptr) return 0;
    if (lineCount <= 0) return static_cast<int>(std::strlen(text));
    const CompositionScan scan = ScanComposition(text, lineCount, ShownBlocks{});
    if (scan.cut) text[scan.length] = '\0';
    return static_cast<int>(scan.length);
}

void StripQuotedHeaderBlock(std::string_view text, const ShownBlocks& shown, HostText& out)
{
    AppendWithoutCopy(text, FindQuotedCopy(text, text.size(), shown), out);
}

int CleanComposition(HostWindow composition, int mode, const ShownBlocks& shown)
{
    if (mode != 5 && mode != 6) return 0;
    // One byte more than the host is told, so the type always ends in a NUL.
    char mimeType[256] = {};
    char* text = HostApi.BKA_CompGetText(composition, mimeType, 255);
    if (text == nullptr || std::strcmp(mimeType, "text/plain") != 0) return 0;

    // The cut and the look for ":" share one read of the text; the copy is
    // looked for in the cut text.
    const int lineCount = ReadSignLineCount(HostApi.BKA_CompGetSource(composition));
    const CompositionScan scan = ScanComposition(text, lineCount, shown);
    if (scan.cut) text[scan.length] = '\0';

    HostText out;
    if (StartHostTextWithCapacity(out, static_cast<int>(scan.length) + 1) < 0) return 0;
    AppendWithoutCopy(std::string_view(text, scan.length), scan.copy, out);
    HostApi.BKA_CompSetText(composition, 0, out.data);
    return 1;
}
