// fuzz_compose_cleanup.cpp -- the removal of a shown block's quoted copy and
// the cut to a line count, on fuzzed composition texts and shown blocks,
// checked against the rule written out line by line and against the simple
// cut the one-scan code replaced.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/reply_model.h"
#include "host/host_block.h"
#include "tests/support/fake_host.h"
#include "text/common/text_view.h"
#include "text/reply/compose_cleanup.h"
#include "text/reply/shown_blocks.h"

namespace {

constexpr std::string_view kCrlf = "\r\n";
constexpr std::size_t npos = std::string_view::npos;

// The line cut as it was before it went over the text in one scan: a library
// search per line. Kept only here, so that any difference in what the faster
// code produces is a finding.
namespace previous {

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

}  // namespace previous

// The stripped text is the rule's, and is the text with at most one run of
// whole lines taken out.
void CheckStrip(std::string_view text, const ShownBlocks& shown, const std::vector<std::string_view>& blocks)
{
    std::vector<char> room(text.size() + 1, 'x');
    HostText out{room.data(), 0};
    room[0] = '\0';
    StripQuotedHeaderBlock(text, shown, out);
    Require(out.length >= 0 && static_cast<std::size_t>(out.length) <= text.size(), "the result is no longer than the text");
    Require(room[static_cast<std::size_t>(out.length)] == '\0', "the result is NUL-terminated");
    const std::string_view result(room.data(), static_cast<std::size_t>(out.length));
    Require(result == model::Strip(text, blocks), "the stripped text follows the rule");
    if (blocks.empty()) Require(result == text, "without a shown block the text stays as it is");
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


// The cut is as before, byte for byte, with its length.
void CheckCutAgainstPrevious(std::string_view text, int lineCount)
{
    std::vector<char> cut = ExactCString(text);
    std::vector<char> previousCut = ExactCString(text);
    const int length = CutTextToLines(cut.data(), lineCount);
    Require(length == previous::CutTextToLines(previousCut.data(), lineCount) && cut == previousCut,
            "the cut is as before");
}

// The whole reply path, where the cut and the look for ":" share one read of
// the text: the host gets the rule's text of the cut text, in a block as
// large as the cut text, and the text is cut in the same place.
void CheckComposition(std::string_view text, int lineCount, const ShownBlocks& shown,
                      const std::vector<std::string_view>& blocks)
{
    FakeHost& host = InstallFakeHost();
    host.compText.assign(text.data(), text.size());
    host.compSource = "X-Becky-Sign: " + std::to_string(lineCount) + ", x\r\n\r\nbody\r\n";
    Require(CleanComposition(nullptr, 5, shown) == 1, "a plain-text reply is handed back");

    std::vector<char> cut = ExactCString(text);
    const int length = previous::CutTextToLines(cut.data(), lineCount);
    Require(host.compSetText == model::Strip(std::string_view(cut.data(), static_cast<std::size_t>(length)), blocks),
            "the reply handed back is the rule's text of the cut text");
    Require(host.allocSizes.size() == 1 && host.allocSizes[0] == length + 1, "the reply's block is the cut text's size");
    Require(std::memcmp(host.compText.data(), cut.data(), text.size()) == 0, "the reply is cut as before");
}

// The marks the input may put ahead of a quoted copy of its first block.
constexpr std::string_view kMarks[] = {"> ", ">", "| ", ">> ", "\x81\x84", "  >>>>  ", "  >>>>>  ", "x "};

// text with block's lines quoted behind mark put in at its first line
// boundary, as a client quotes the shown text.
std::string WithQuotedCopy(std::string_view text, std::string_view block, std::string_view mark)
{
    std::string copy;
    for (std::string_view line : model::Lines(block)) copy.append(mark).append(line).append("\r\n");
    const std::size_t end = text.find("\r\n");
    const std::size_t at = end == npos ? 0 : end + 2;
    return std::string(text.substr(0, at)) + copy + std::string(text.substr(at));
}

}  // namespace

// Bytes 0-1: the line count for the cut, a signed 16-bit little-endian number.
// Byte 2: bits 0-1 how many shown blocks (0 to 3) follow, each as a length
// byte and its bytes (the first the newest); bit 2: a quoted copy of the first
// block goes in after the text's first line, behind the mark of bits 3-5
// (kMarks). The rest is the composition text, NULs and all.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string_view countBytes = TakeBytes(input, 2);
    std::uint16_t rawCount = 0;
    for (std::size_t i = 0; i < countBytes.size(); ++i) rawCount |= static_cast<unsigned char>(countBytes[i]) << (8 * i);
    const int lineCount = static_cast<std::int16_t>(rawCount);
    const std::string_view flagByte = TakeBytes(input, 1);
    const unsigned flags = flagByte.empty() ? 0u : static_cast<unsigned char>(flagByte[0]);
    std::vector<std::string_view> blocks;
    for (unsigned i = 0; i < (flags & 3); ++i) {
        const std::string_view length = TakeBytes(input, 1);
        blocks.push_back(TakeBytes(input, length.empty() ? 0 : static_cast<unsigned char>(length[0])));
    }
    std::string composed(input);
    if ((flags & 4) && !blocks.empty()) composed = WithQuotedCopy(input, blocks[0], kMarks[(flags >> 3) & 7]);

    // The blocks as the plug-in holds them: each as it was given, newest first.
    ShownBlocks shown{};
    for (std::string_view block : blocks) {
        char* copy = static_cast<char*>(std::malloc(block.size() + 1));
        block.copy(copy, block.size());
        shown.blocks[shown.count++] = ShownBlock{copy, block.size()};
        shown.bytes += block.size();
    }

    // A copy of exactly the text's size: the functions may not look further.
    const std::vector<char> exact(composed.begin(), composed.end());
    const std::string_view text(exact.data(), exact.size());
    CheckStrip(text, shown, blocks);
    CheckCut(text, lineCount);
    CheckCutAgainstPrevious(text, lineCount);
    CheckComposition(text, lineCount, shown, blocks);
    ReleaseShownBlocks(shown);
    return 0;
}
