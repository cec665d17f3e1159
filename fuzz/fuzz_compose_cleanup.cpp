// fuzz_compose_cleanup.cpp -- the quoted header line test, the removal of the
// quoted header block and the cut to a line count, on fuzzed composition texts,
// checked against their rules and against the simple line-by-line code they
// replaced.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "host/host_block.h"
#include "tests/support/fake_host.h"
#include "text/common/text_view.h"
#include "text/reply/compose_cleanup.h"

namespace {

constexpr std::string_view kCrlf = "\r\n";
constexpr std::string_view kQuotedEmptyLine = "> \r\n";
constexpr std::size_t npos = std::string_view::npos;

// The reply cleanup as it was before it went over the text in one scan: a
// library search per line, every line visited. Kept only here, so that any
// difference in what the faster code produces is a finding.
namespace previous {

bool IsNameCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-';
}

bool IsQuotedHeaderLine(std::string_view line)
{
    if (line.size() < 2 || line[0] != '>' || line[1] != ' ') return false;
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

}  // namespace previous

// A quoted header line, taken up to its first CRLF: "> ", then a name of ASCII
// letters and "-" of at least one character, ended by the line's first ": ".
bool IsQuotedHeaderLineByRule(std::string_view line)
{
    line = line.substr(0, line.find(kCrlf));
    if (line.substr(0, 2) != "> ") return false;
    const std::size_t colon = line.find(": ");
    if (colon == npos || colon < 3) return false;
    for (std::size_t i = 2; i < colon; ++i) {
        const char c = line[i];
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-')) return false;
    }
    return true;
}

// The lines of a text, each with its CRLF; the last one runs to the end.
std::vector<std::string_view> LinesOf(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find(kCrlf);
        const std::size_t next = end == npos ? text.size() : end + kCrlf.size();
        lines.push_back(text.substr(0, next));
        text.remove_prefix(next);
    }
    return lines;
}

void CheckQuotedHeaderLines(const std::vector<std::string_view>& lines)
{
    for (std::string_view line : lines) {
        Require(IsQuotedHeaderLine(line) == IsQuotedHeaderLineByRule(line), "IsQuotedHeaderLine follows the rule");
    }
}

// The result must be the text with one contiguous run of whole lines taken
// out: from the first quoted header line on, quoted header lines and at most
// one quoted empty line, up to the first line that is neither (or may not be).
void CheckStrip(std::string_view text, const std::vector<std::string_view>& lines)
{
    std::vector<char> room(text.size() + 1, 'x');
    HostText out{room.data(), 0};
    room[0] = '\0';
    StripQuotedHeaderBlock(text, out);
    Require(out.length >= 0 && static_cast<std::size_t>(out.length) <= text.size(), "the result is no longer than the text");
    Require(room[static_cast<std::size_t>(out.length)] == '\0', "the result is NUL-terminated");
    const std::string_view result(room.data(), static_cast<std::size_t>(out.length));

    std::size_t first = 0;
    std::size_t runStart = 0;
    while (first < lines.size() && !IsQuotedHeaderLineByRule(lines[first])) runStart += lines[first++].size();
    if (first == lines.size()) {
        Require(result == text, "a text without a quoted header line stays as it is");
        return;
    }

    Require(result.size() >= runStart && result.substr(0, runStart) == text.substr(0, runStart),
            "the lines ahead of the first quoted header line stay");
    const std::size_t runEnd = runStart + (text.size() - result.size());
    Require(result.substr(runStart) == text.substr(runEnd), "everything after the removed run stays");

    std::size_t at = runStart;
    std::size_t line = first;
    bool blankDropped = false;
    while (at < runEnd) {
        Require(line < lines.size(), "the removed run ends at a line boundary");
        const bool blank = lines[line].substr(0, kQuotedEmptyLine.size()) == kQuotedEmptyLine;
        Require(IsQuotedHeaderLineByRule(lines[line]) || (blank && !blankDropped),
                "only quoted header lines and one quoted empty line are removed");
        blankDropped = blankDropped || blank;
        at += lines[line++].size();
    }
    Require(at == runEnd, "the removed run ends at a line boundary");
    if (line < lines.size()) {
        const bool blank = lines[line].substr(0, kQuotedEmptyLine.size()) == kQuotedEmptyLine;
        Require(!IsQuotedHeaderLineByRule(lines[line]) && !(blank && !blankDropped), "the run goes on as far as it may");
    }
}

// The text is a NUL-terminated host text here: it ends at its first NUL.
void CheckCut(std::string_view text, int lineCount)
{
    std::vector<char> cut = ExactCString(text);
    const std::string_view whole = text.substr(0, text.find('\0'));
    const int length = CutTextToLines(cut.data(), lineCount);

    std::size_t expected = whole.size();
    if (lineCount > 0) {
        std::size_t after = 0;
        int seen = 0;
        for (std::size_t end; seen < lineCount && (end = whole.find(kCrlf, after)) != npos; ++seen) after = end + 2;
        if (seen == lineCount) expected = after;
    }
    Require(length == static_cast<int>(expected), "the cut keeps the first lines up to the n-th CRLF, or all");
    std::vector<char> kept = ExactCString(text);
    kept[expected] = '\0';
    Require(cut == kept, "the cut writes one NUL and nothing else");
}


// Every function gives what the previous code gave, byte for byte: the same
// verdict on every line and on every tail of the text (a line looked at up to
// the text's end), the same stripped text, the same cut and length.
void CheckAgainstPrevious(std::string_view text, const std::vector<std::string_view>& lines, int lineCount)
{
    for (std::string_view line : lines)
        Require(IsQuotedHeaderLine(line) == previous::IsQuotedHeaderLine(line), "the line verdict is as before");
    for (std::size_t at = 0; at < text.size(); ++at) {
        const std::string_view tail = TailFrom(text, at);
        Require(IsQuotedHeaderLine(tail) == previous::IsQuotedHeaderLine(tail), "the verdict on a tail is as before");
    }

    std::vector<char> room(text.size() + 1, 'x');
    std::vector<char> previousRoom(text.size() + 1, 'x');
    HostText out{room.data(), 0};
    HostText previousOut{previousRoom.data(), 0};
    room[0] = previousRoom[0] = '\0';
    StripQuotedHeaderBlock(text, out);
    previous::StripQuotedHeaderBlock(text, previousOut);
    Require(out.length == previousOut.length && room == previousRoom, "the stripped text is as before");

    std::vector<char> cut = ExactCString(text);
    std::vector<char> previousCut = ExactCString(text);
    const int length = CutTextToLines(cut.data(), lineCount);
    Require(length == previous::CutTextToLines(previousCut.data(), lineCount) && cut == previousCut,
            "the cut is as before");
}

// The whole reply path, where the cut and the search for the run share one
// read of the text: the host gets what the previous cut and strip gave, in a
// block of the same size, and the text is cut in the same place.
void CheckCompositionAgainstPrevious(std::string_view text, int lineCount)
{
    FakeHost& host = InstallFakeHost();
    host.compText.assign(text.data(), text.size());
    host.compSource = "X-Becky-Sign: " + std::to_string(lineCount) + ", x\r\n\r\nbody\r\n";
    Require(CleanComposition(nullptr, 5) == 1, "a plain-text reply is handed back");

    std::vector<char> cut = ExactCString(text);
    const int length = previous::CutTextToLines(cut.data(), lineCount);
    std::vector<char> room(static_cast<std::size_t>(length) + 1, 'x');
    HostText out{room.data(), 0};
    room[0] = '\0';
    previous::StripQuotedHeaderBlock(std::string_view(cut.data(), static_cast<std::size_t>(length)), out);
    Require(host.compSetText == std::string(room.data(), static_cast<std::size_t>(out.length)),
            "the reply handed back is as before");
    Require(host.allocSizes.size() == 1 && host.allocSizes[0] == length + 1, "the reply's block is as large as before");
    Require(std::memcmp(host.compText.data(), cut.data(), text.size()) == 0, "the reply is cut as before");
}

}  // namespace

// Bytes 0-1: the line count for the cut, a signed 16-bit little-endian number.
// The rest is the composition text, NULs and all.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string_view countBytes = TakeBytes(input, 2);
    std::uint16_t rawCount = 0;
    for (std::size_t i = 0; i < countBytes.size(); ++i) rawCount |= static_cast<unsigned char>(countBytes[i]) << (8 * i);
    const int lineCount = static_cast<std::int16_t>(rawCount);

    // A copy of exactly the text's size: the functions may not look further.
    const std::vector<char> exact(input.begin(), input.end());
    const std::string_view text(exact.data(), exact.size());
    const std::vector<std::string_view> lines = LinesOf(text);
    CheckQuotedHeaderLines(lines);
    CheckStrip(text, lines);
    CheckCut(text, lineCount);
    CheckAgainstPrevious(text, lines, lineCount);
    CheckCompositionAgainstPrevious(text, lineCount);
    return 0;
}
