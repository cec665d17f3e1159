// fuzz_reply_path.cpp -- CleanComposition as the host calls it, through the fake
// host: mode, MIME type, null texts, a failing allocation and a shown block
// chosen by the fuzzer, the result checked against an independent cut, then
// the removal rule written out line by line.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/reply_model.h"
#include "tests/support/fake_host.h"
#include "text/reply/compose_cleanup.h"
#include "text/reply/shown_blocks.h"

namespace {

constexpr std::string_view kCrlf = "\r\n";
constexpr std::size_t npos = std::string_view::npos;

// The MIME types the host may write, by the low three bits of byte 1. Only the
// first is the one the cleanup works on; the second is it too, but written by
// a host that fills the whole buffer with no NUL.
struct MimeChoice {
    const char* type;
    bool fillsCapacity;
};
const MimeChoice kMimeChoices[] = {
    {"text/plain", false}, {"text/plain", true},  {"text/html", false},   {"TEXT/PLAIN", false},
    {"text/plain ", false}, {"text/plain; charset=iso-2022-jp", false}, {"", false}, {"text/plai", false},
};

std::string_view UpToNul(std::string_view text)
{
    return text.substr(0, text.find('\0'));
}

// The X-Becky-Sign count as the host's source states it: in the header (up to
// the first empty line), the first "X-Becky-Sign", its line, the text before
// the line's first comma; the number after the name, its colon and one space,
// read as strtol reads it and clamped to 32 bits. -1 when any piece is missing.
int ReferenceSignCount(std::string_view source)
{
    const std::size_t headerEnd = source.find("\r\n\r\n");
    if (headerEnd == npos) return -1;
    const std::string_view header = source.substr(0, headerEnd);
    const std::size_t field = header.find("X-Becky-Sign");
    if (field == npos) return -1;
    std::string_view line = header.substr(field);
    line = line.substr(0, line.find(kCrlf));
    const std::size_t comma = line.find(',');
    if (comma == npos) return -1;
    const std::string_view fieldText = line.substr(0, comma);
    if (fieldText.size() < std::string_view("X-Becky-Sign: ").size()) return 0;
    const std::string number(fieldText.substr(std::string_view("X-Becky-Sign: ").size()));
    const long long value = std::strtoll(number.c_str(), nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

// The offsets at which reading the count may write a NUL into the source: the
// header's end, the field line's end and the comma.
std::vector<std::size_t> SignWritePlaces(std::string_view source)
{
    std::vector<std::size_t> places;
    const std::size_t headerEnd = source.find("\r\n\r\n");
    if (headerEnd == npos) return places;
    places.push_back(headerEnd);
    const std::string_view header = source.substr(0, headerEnd);
    const std::size_t field = header.find("X-Becky-Sign");
    if (field == npos) return places;
    const std::size_t lineEnd = header.find(kCrlf, field);
    if (lineEnd != npos) places.push_back(lineEnd);
    const std::size_t comma = header.substr(0, lineEnd).find(',', field);
    if (comma != npos) places.push_back(comma);
    return places;
}

// The text kept up to and with its count-th CRLF, when it has that many.
std::string_view ReferenceCut(std::string_view text, int count)
{
    if (count <= 0) return text;
    std::size_t after = 0;
    for (int seen = 0; seen < count; ++seen) {
        const std::size_t end = text.find(kCrlf, after);
        if (end == npos) return text;
        after = end + kCrlf.size();
    }
    return text.substr(0, after);
}

}  // namespace

// Byte 0: the composition mode, modulo 9, minus 1 (-1..7).
// Byte 1: MIME type (bits 0-2, kMimeChoices), null text (bit 3), null source
// (bit 4), the first host allocation fails (bit 5), an "X-Becky-Sign: n,"
// line ahead of the source (bit 6) with n from bytes 2-3 (signed 16-bit,
// little-endian), a shown block (bit 7).
// Byte 4: the source's length in the bytes that follow; then, with bit 7, the
// shown block's length in one byte and its bytes; the rest is the text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string_view head = TakeBytes(input, 5);
    auto byteAt = [&](std::size_t i) { return i < head.size() ? static_cast<unsigned char>(head[i]) : 0u; };
    const int mode = static_cast<int>(byteAt(0) % 9) - 1;
    const unsigned flags = byteAt(1);
    const MimeChoice& mime = kMimeChoices[flags & 7];
    const bool textIsNull = flags & 8;
    const bool sourceIsNull = flags & 16;
    const bool allocationFails = flags & 32;
    const int signNumber = static_cast<std::int16_t>(byteAt(2) | (byteAt(3) << 8));
    std::string source;
    if (flags & 64) source = "X-Becky-Sign: " + std::to_string(signNumber) + ",0\r\n";
    source.append(TakeBytes(input, byteAt(4)));
    std::vector<std::string_view> blocks;
    ShownBlocks shown{};
    if (flags & 128) {
        const std::string_view length = TakeBytes(input, 1);
        blocks.push_back(TakeBytes(input, length.empty() ? 0 : static_cast<unsigned char>(length[0])));
        // The block as the store keeps it: up to a NUL, and none when it could
        // never be recognised.
        RememberShownBlock(shown, blocks[0]);
        blocks.clear();
        if (shown.count == 1) blocks.push_back(std::string_view(shown.blocks[0].bytes, shown.blocks[0].size));
    }
    const std::string_view text = input;

    FakeHost& host = InstallFakeHost();
    host.mimeType = mime.type;
    host.mimeTypeFillsCapacity = mime.fillsCapacity;
    host.compTextIsNull = textIsNull;
    host.compSourceIsNull = sourceIsNull;
    host.failAllocationAt = allocationFails ? 0 : -1;
    SetExactCompTexts(host, text, source);
    const std::vector<char> sourceBefore = host.exactCompSource;

    int window = 0;
    const int handedBack = CleanComposition(&window, mode, shown);

    const bool works = (mode == 5 || mode == 6) && mime.type == std::string_view("text/plain") &&
                       !mime.fillsCapacity && !textIsNull && !allocationFails;
    if (!works) {
        Require(handedBack == 0, "nothing is reported done for another mode, type, a null text or no memory");
        Require(host.compSetTextCalls == 0, "nothing is handed back for another mode, type, a null text or no memory");
    } else {
        const std::string_view originalSource = UpToNul(std::string_view(sourceBefore.data(), source.size()));
        const int count = sourceIsNull ? -1 : ReferenceSignCount(originalSource);
        const std::string expected = model::Strip(ReferenceCut(UpToNul(text), count), blocks);
        Require(handedBack == 1, "a plain-text reply or forward is reported done");
        Require(host.compSetTextCalls == 1, "exactly one hand-over");
        Require(host.compSetTextMode == 0 && host.compSetTextWindow == &window, "handed to the window, mode 0");
        Require(host.compSetTextWasHostBlock, "the text handed over is a host block");
        Require(host.compSetText == expected, "the text handed over is the cut text without the shown block's copy");
    }

    // The source may only lose bytes to NULs where the count's reading ends its pieces.
    const std::vector<std::size_t> places =
        SignWritePlaces(UpToNul(std::string_view(sourceBefore.data(), source.size())));
    for (std::size_t i = 0; i < sourceBefore.size(); ++i) {
        if (host.exactCompSource[i] == sourceBefore[i]) continue;
        bool allowed = host.exactCompSource[i] == '\0';
        bool placed = false;
        for (std::size_t place : places) placed = placed || place == i;
        Require(allowed && placed, "the source changes only where the sign reading may write");
    }
    ReleaseShownBlocks(shown);
    return 0;
}
