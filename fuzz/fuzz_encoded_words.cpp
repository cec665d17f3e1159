// fuzz_encoded_words.cpp -- the encoded-word decoder on fuzzed field bodies,
// checked for what it must never do and, for words in the Japanese charsets,
// against a decoding of its own.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/stand_in_converter.h"
#include "text/decode/encoded_words.h"

namespace {

// Runs the decoder on body with exactly sized buffers, so that
// AddressSanitizer sees any write past its bound.
std::string Decode(std::string_view body)
{
    std::vector<char> bytes(body.size());
    std::vector<char16_t> units(body.size());
    std::vector<char> out(DecodedBodyCapacity(body.size()));
    const std::size_t length =
        DecodeEncodedWords(body, kStandInConverter, DecodeScratch{bytes.data(), units.data()}, out.data());
    Require(length <= out.size(), "the output stays within DecodedBodyCapacity");
    return std::string(out.data(), length);
}

// Any body a stored header line can carry: no NUL (the line ends there), no CR
// or LF (checked apart from the decoder, which never adds them).
void CheckAnyBody(std::string_view input)
{
    std::string body;
    for (char c : input)
        if (c != '\0' && c != '\r' && c != '\n') body += c;
    const std::string decoded = Decode(body);
    Require(decoded.find_first_of(std::string_view("\0\r\n", 3)) == std::string::npos,
            "no CR, LF or NUL in the output");
    if (body.find("=?") == std::string::npos) Require(decoded == body, "a body without =? comes back unchanged");
}

// --- Words in the Japanese charsets, built here from characters, with the
// code page 932 bytes they must come back as, worked out independently of the
// decoder (row and cell arithmetic written the other way round).

enum Charset { kIso2022Jp, kShiftJis, kEucJp };

struct Character {
    enum Kind { kAscii, kKatakana, kKanji } kind;
    unsigned row, cell;  // kanji: JIS X 0208 row and cell, 1..94
    unsigned char byte;  // ASCII 0x21..0x7E, katakana 0xA1..0xDF
};

std::string ShiftJisOf(const Character& c)
{
    if (c.kind != Character::kKanji) return std::string(1, static_cast<char>(c.byte));
    const unsigned lead = (c.row - 1) / 2 + (c.row <= 62 ? 0x81 : 0xC1);
    const unsigned trail = c.row % 2 == 1 ? c.cell + 0x3F + (c.cell >= 64 ? 1 : 0) : c.cell + 0x9E;
    return {static_cast<char>(lead), static_cast<char>(trail)};
}

std::string BytesIn(Charset charset, const std::vector<Character>& text)
{
    std::string bytes;
    int shifted = 0;  // ISO-2022-JP: 0 ASCII, 1 katakana, 2 JIS X 0208
    auto shiftTo = [&](int set) {
        static const char* const kEscapes[] = {"\x1B(B", "\x1B(I", "\x1B$B"};
        if (shifted != set) bytes += kEscapes[set];
        shifted = set;
    };
    for (const Character& c : text) {
        switch (charset) {
        case kShiftJis: bytes += ShiftJisOf(c); break;
        case kEucJp:
            if (c.kind == Character::kAscii) bytes += static_cast<char>(c.byte);
            if (c.kind == Character::kKatakana) bytes += {'\x8E', static_cast<char>(c.byte)};
            if (c.kind == Character::kKanji)
                bytes += {static_cast<char>(c.row + 0xA0), static_cast<char>(c.cell + 0xA0)};
            break;
        case kIso2022Jp:
            if (c.kind == Character::kAscii) shiftTo(0), bytes += static_cast<char>(c.byte);
            if (c.kind == Character::kKatakana) shiftTo(1), bytes += static_cast<char>(c.byte - 0x80);
            if (c.kind == Character::kKanji)
                shiftTo(2), bytes += {static_cast<char>(c.row + 0x20), static_cast<char>(c.cell + 0x20)};
            break;
        }
    }
    if (charset == kIso2022Jp) shiftTo(0);
    return bytes;
}

std::string Base64(std::string_view bytes)
{
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        unsigned group = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) group |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) group |= static_cast<unsigned char>(bytes[i + 2]);
        text += kAlphabet[(group >> 18) & 63];
        text += kAlphabet[(group >> 12) & 63];
        text += i + 1 < bytes.size() ? kAlphabet[(group >> 6) & 63] : '=';
        text += i + 2 < bytes.size() ? kAlphabet[group & 63] : '=';
    }
    return text;
}

std::string QuotedPrintable(std::string_view bytes)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string text;
    for (char b : bytes) {
        const unsigned char c = static_cast<unsigned char>(b);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            text += b;
        } else if (c == ' ') {
            text += '_';
        } else {
            text += '=';
            text += kHex[c >> 4];
            text += kHex[c & 15];
        }
    }
    return text;
}

// Reads runs of words from the fuzzer's bytes: per run a control byte
// (charset, how many words its bytes are cut into, B or Q per word, what
// stands before the run), a length, then one byte or two per character.
void CheckJapaneseWords(std::string_view input)
{
    static const char* const kNames[][2] = {
        {"ISO-2022-JP", "iso-2022-jp"}, {"Shift_JIS", "x-sjis"}, {"EUC-JP", "euc-jp"}};
    std::string body;
    std::string expected;
    bool lastWasWord = false;
    while (!input.empty()) {
        const unsigned control = static_cast<unsigned char>(TakeBytes(input, 1)[0]);
        const Charset charset = static_cast<Charset>((control & 3) % 3);
        const std::string_view lengthByte = TakeBytes(input, 1);
        const std::size_t count = lengthByte.empty() ? 0 : static_cast<unsigned char>(lengthByte[0]) % 12;
        std::vector<Character> text;
        for (std::size_t i = 0; i < count && !input.empty(); ++i) {
            const unsigned char b = static_cast<unsigned char>(TakeBytes(input, 1)[0]);
            if (b < 0x80) {
                text.push_back({Character::kAscii, 0, 0, static_cast<unsigned char>(0x21 + b % 94)});
            } else if (b < 0xA0) {
                text.push_back({Character::kKatakana, 0, 0, static_cast<unsigned char>(0xA1 + b % 63)});
            } else {
                const std::string_view cellByte = TakeBytes(input, 1);
                const unsigned cell = cellByte.empty() ? 1 : 1 + static_cast<unsigned char>(cellByte[0]) % 94;
                text.push_back({Character::kKanji, 1 + (b - 0xA0) % 94u, cell, 0});
            }
        }
        // Between two runs: white space (dropped between decoded words) or
        // plain text (kept).
        const bool textBefore = (control & 0x40) != 0;
        if (textBefore || !lastWasWord) {
            body += textBefore ? " <x> " : "";
            expected += textBefore ? " <x> " : "";
        } else {
            body += (control & 0x80) != 0 ? "\t" : "  ";
        }
        // The run's bytes cut into up to three words of the same charset
        // (names in either case), so characters and shift states straddle them.
        const std::string bytes = BytesIn(charset, text);
        const std::size_t pieces = 1 + ((control >> 2) & 3) % 3;
        for (std::size_t p = 0; p < pieces; ++p) {
            const std::size_t from = bytes.size() * p / pieces;
            const std::size_t to = bytes.size() * (p + 1) / pieces;
            const std::string_view piece(bytes.data() + from, to - from);
            const bool useB = ((control >> (4 + p % 2)) & 1) != 0;
            if (p > 0) body += ' ';
            body += std::string("=?") + kNames[charset][p % 2] + (useB ? "?B?" : "?q?") +
                    (useB ? Base64(piece) : QuotedPrintable(piece)) + "?=";
        }
        for (const Character& c : text) expected += ShiftJisOf(c);
        lastWasWord = true;
    }
    Require(Decode(body) == expected, "well-formed Japanese words decode as an independent decoding says");
}

}  // namespace

// Byte 0 chooses: even, the rest is any body; odd, the rest describes words in
// the Japanese charsets.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string_view mode = TakeBytes(input, 1);
    if (mode.empty() || (mode[0] & 1) == 0)
        CheckAnyBody(input);
    else
        CheckJapaneseWords(input);
    return 0;
}
