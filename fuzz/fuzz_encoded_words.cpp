// fuzz_encoded_words.cpp -- the encoded-word decoder on fuzzed field bodies,
// checked for what it must never do and, for words in the Japanese charsets
// and the raw text between them, against a decoding of its own.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/stand_in_converter.h"
#include "text/decode/encoded_words.h"

namespace {

// Runs the decoder on body into code page target with exactly sized
// buffers, so that AddressSanitizer sees any write past its bound.
std::string Decode(std::string_view body, int target = 932)
{
    std::vector<char> bytes(body.size());
    std::vector<char16_t> units(body.size());
    std::vector<char> out(DecodedBodyCapacity(body.size(), target));
    const std::size_t length =
        DecodeEncodedWords(body, target, kStandInConverter, DecodeScratch{bytes.data(), units.data()}, out.data());
    Require(length <= out.size(), "the output stays within DecodedBodyCapacity");
    return std::string(out.data(), length);
}

// Unicode's table of well-formed UTF-8, read as ranges of code points.
bool IsWellFormedUtf8(std::string_view bytes, bool* hasLongSequence = nullptr)
{
    std::size_t i = 0;
    while (i < bytes.size()) {
        const unsigned char lead = static_cast<unsigned char>(bytes[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead >> 5 == 6 ? 2 : lead >> 4 == 14 ? 3 : lead >> 3 == 30 ? 4 : 0;
        if (length == 0 || i + length > bytes.size()) return false;
        std::uint32_t code = length == 1 ? lead : lead & (0x7Fu >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const unsigned char b = static_cast<unsigned char>(bytes[i + k]);
            if (b >> 6 != 2) return false;
            code = code << 6 | (b & 0x3Fu);
        }
        static const std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        if (hasLongSequence != nullptr && length >= 3) *hasLongSequence = true;
        i += length;
    }
    return true;
}

// Any body a stored header line can carry: no NUL (the line ends there), no CR
// or LF (checked apart from the decoder, which never adds them).
void CheckAnyBody(std::string_view input)
{
    std::string body;
    for (char c : input)
        if (c != '\0' && c != '\r' && c != '\n') body += c;
    // Code page 932; a single-byte target; UTF-8, up to three bytes a unit;
    // and a code page the platform refuses.
    for (const int target : {932, 1252, 65001, 1}) {
        const std::string decoded = Decode(body, target);
        Require(decoded.find_first_of(std::string_view("\0\r\n", 3)) == std::string::npos,
                "no CR, LF or NUL in the output");
        // Raw text changes only where it is ISO-2022-JP (an ESC, no 8-bit byte)
        // or well-formed UTF-8.
        bool plain = true;
        for (char c : body) plain &= static_cast<unsigned char>(c) < 0x80 && c != '\x1B';
        if (body.find("=?") == std::string::npos && (plain || !IsWellFormedUtf8(body)))
            Require(decoded == body, "a body without =?, ESC or UTF-8 comes back unchanged");
    }
}

// --- Words in the Japanese charsets, built here from characters, with the
// code page 932 bytes they must come back as, worked out independently of the
// decoder (row and cell arithmetic written the other way round).

enum Charset { kIso2022Jp, kShiftJis, kEucJp };

struct Character {
    // kMalformed: EUC-JP only, bytes that begin no character, always followed
    // by an ASCII character. The rule: each such byte is one "?", and the
    // byte after it starts afresh.
    enum Kind { kAscii, kKatakana, kKanji, kMalformed } kind;
    unsigned row, cell;  // kanji: JIS X 0208 row and cell, 1..94
    unsigned char byte;  // ASCII 0x20..0x7E (a space too, for Q text that keeps it), katakana 0xA1..0xDF
    std::string malformed;
};

// Malformed EUC-JP: 0x8E before a byte that is no katakana, a lead byte or
// 0x8F before ASCII, a byte that begins nothing.
std::string MalformedEucJp(unsigned char pick)
{
    const unsigned char b = static_cast<unsigned char>(pick >> 2);
    switch (pick & 3) {
    case 0: return {'\x8E', static_cast<char>(b < 0x21 ? 0x80 + b : 0xE0 + (b - 0x21) % 0x1F)};
    case 1: return {static_cast<char>(0xA1 + b % 0x5E)};
    case 2: return {'\x8F', static_cast<char>(0xA1 + b % 0x5E)};
    default: return {static_cast<char>(b % 2 == 0 ? 0x80 + b % 0x0E : 0xFF)};
    }
}

std::string ShiftJisOf(const Character& c)
{
    if (c.kind == Character::kMalformed) return std::string(c.malformed.size(), '?');
    if (c.kind != Character::kKanji) return std::string(1, static_cast<char>(c.byte));
    const unsigned lead = (c.row - 1) / 2 + (c.row <= 62 ? 0x81 : 0xC1);
    const unsigned trail = c.row % 2 == 1 ? c.cell + 0x3F + (c.cell >= 64 ? 1 : 0) : c.cell + 0x9E;
    return {static_cast<char>(lead), static_cast<char>(trail)};
}

// What a character becomes on code page 1252 through the stand-in's code
// page 932 table: ASCII itself, each byte of a malformed sequence a "?" as
// on 932, any other character one "?".
std::string Cp1252Of(const Character& c)
{
    if (c.kind == Character::kMalformed) return std::string(c.malformed.size(), '?');
    if (c.kind == Character::kAscii) return std::string(1, static_cast<char>(c.byte));
    return "?";
}

// The model's second target beside code page 932.
constexpr int kSingleByteTarget = 1252;

std::string InTarget(const Character& c, int target)
{
    return target == kSingleByteTarget ? Cp1252Of(c) : ShiftJisOf(c);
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
            if (c.kind == Character::kMalformed) bytes += c.malformed;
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

// Q text, with each space written as "_" or, as lenient writers do, as itself.
std::string QuotedPrintable(std::string_view bytes, bool literalSpaces)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string text;
    for (char b : bytes) {
        const unsigned char c = static_cast<unsigned char>(b);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            text += b;
        } else if (c == ' ') {
            text += literalSpaces ? ' ' : '_';
        } else {
            text += '=';
            text += kHex[c >> 4];
            text += kHex[c & 15];
        }
    }
    return text;
}

// One character per fuzzer byte (a kanji or a katakana takes a second one).
// malformedToo: EUC-JP, where some bytes give malformed sequences, each
// followed by an ASCII character so that it never joins what comes next.
std::vector<Character> TakeCharacters(std::string_view& input, std::size_t count, bool malformedToo)
{
    std::vector<Character> text;
    for (std::size_t i = 0; i < count && !input.empty(); ++i) {
        const unsigned char b = static_cast<unsigned char>(TakeBytes(input, 1)[0]);
        const std::string_view second = TakeBytes(input, b < 0x80 ? 0 : 1);
        const unsigned char next = second.empty() ? 0 : static_cast<unsigned char>(second[0]);
        if (b < 0x80) {
            text.push_back({Character::kAscii, 0, 0, static_cast<unsigned char>(0x20 + b % 95), {}});
        } else if (b < 0x90 || (b < 0xA0 && !malformedToo)) {
            text.push_back({Character::kKatakana, 0, 0, static_cast<unsigned char>(0xA1 + next % 63), {}});
        } else if (b < 0xA0) {
            text.push_back({Character::kMalformed, 0, 0, 0, MalformedEucJp(next)});
            text.push_back({Character::kAscii, 0, 0, static_cast<unsigned char>('A' + b % 26), {}});
        } else {
            text.push_back({Character::kKanji, 1 + (b - 0xA0) % 94u, 1 + next % 94u, 0, {}});
        }
    }
    return text;
}

// Raw text must not hold "=" or "?", which could start a word of its own:
// its ASCII is letters and digits, and its JIS bytes step past 0x3D and 0x3F.
void MakeSafeForRawText(std::vector<Character>& text)
{
    static const char kAlphanumeric[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    const auto step = [](unsigned position) { return position == 0x1D || position == 0x1F ? position + 1 : position; };
    for (Character& c : text) {
        if (c.kind == Character::kAscii) c.byte = static_cast<unsigned char>(kAlphanumeric[c.byte % 62]);
        if (c.kind == Character::kKatakana) c.byte = static_cast<unsigned char>(0x80 + 0x20 + step(c.byte - 0xA0));
        if (c.kind == Character::kKanji) c.row = step(c.row), c.cell = step(c.cell);
    }
    if (text.empty()) text.push_back({Character::kAscii, 0, 0, 'x', {}});
}

// Raw UTF-8 characters: each range's edges, the WAVE DASH family, a byte
// order mark and the other zero-width characters, two-byte letters that are
// also code page 932 text, the edges of the Latin letters a name may hold
// (U+00BF, U+00C0, U+00C1, U+00D7, U+00F7, U+024F, U+0250), Greek letters
// made of two half-width katakana, Latin-1 signs, Greek, Cyrillic, Hebrew
// and Arabic letters (with and without a katakana pair's bytes), and
// letters of none of those kinds (U+04B0, U+049A, U+03F2).
constexpr std::uint32_t kRawCodePoints[] = {
    'a',   'Z',   '7',   0xFC,  0xE9,  0x439, 0x7FF, 0x800,  0x301C, 0x2212, 0x65E5, 0xFEFF, 0xFFFF,
    0x10000, 0x1F600, 0x10FFFF, 'n', 0xBF, 0xC0,  0xC1,  0xD7,  0xDC,   0xF7,   0xF8,   0xFF,   0x100,
    0x17F, 0x180, 0x24F, 0x250, 0x3F2, 0x3A9, 0xA1,  0xA3,  0xAE,  0xB0,   0xBA,   0xBE,   0xA0,   0x386,
    0x397, 0x3B2, 0x3AD, 0x3C1, 0x3CE, 0x3CF, 0x400, 0x412,  0x435,  0x43D,  0x445,  0x45F,  0x460,  0x4B0,
    0x49A, 0x5D0, 0x5EA, 0x5D9, 0x621, 0x64A, 0x634, 0x200B, 0x200D, 0x2060};

std::string Utf8Of(std::uint32_t code)
{
    if (code < 0x80) return std::string(1, static_cast<char>(code));
    const std::size_t length = code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
    std::string bytes(length, '\0');
    for (std::size_t k = length - 1; k > 0; --k, code >>= 6) bytes[k] = static_cast<char>(0x80 | (code & 0x3F));
    bytes[0] = static_cast<char>((0xF00u >> length) | code);
    return bytes;
}

// What a raw UTF-8 character becomes through the stand-in converter: the
// decoder's own code page 932 forms for the WAVE DASH family, nothing for a
// zero-width character, a full-width "?" per UTF-16 unit for the rest.
std::string Cp932OfRawCode(std::uint32_t code)
{
    if (code < 0x80) return std::string(1, static_cast<char>(code));
    if (code == 0x200B || code == 0x200C || code == 0x200D || code == 0x2060 || code == 0xFEFF) return "";
    if (code == 0x301C) return "\x81\x60";
    if (code == 0x2212) return "\x81\x7C";
    if (code == 0xA3) return "\x81\x92";
    return code >= 0x10000 ? "\x81\x48\x81\x48" : "\x81\x48";
}

// Code page 932 by its byte ranges.
bool IsCodePage932(std::string_view bytes)
{
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const unsigned b = static_cast<unsigned char>(bytes[i]);
        if (b <= 0x7F || (b >= 0xA1 && b <= 0xDF)) continue;
        const unsigned t = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : 0;
        const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
        if (!lead || t < 0x40 || t == 0x7F || t > 0xFC) return false;
        ++i;
    }
    return true;
}

// The pairs code page 932 leaves unassigned, by lead byte and trail range
// (written here as the gaps between its assigned codes).
bool IsUnassignedPair(unsigned lead, unsigned trail)
{
    static const unsigned char kGaps[][3] = {
        {0x81, 0xAD, 0xB7}, {0x81, 0xC0, 0xC7}, {0x81, 0xCF, 0xD9}, {0x81, 0xE9, 0xEF}, {0x81, 0xF8, 0xFB},
        {0x82, 0x40, 0x4E}, {0x82, 0x59, 0x5F}, {0x82, 0x7A, 0x80}, {0x82, 0x9B, 0x9E}, {0x82, 0xF2, 0xFC},
        {0x83, 0x97, 0x9E}, {0x83, 0xB7, 0xBE}, {0x83, 0xD7, 0xFC}, {0x84, 0x61, 0x6F}, {0x84, 0x92, 0x9E},
        {0x84, 0xBF, 0xFC}, {0x85, 0x40, 0xFC}, {0x86, 0x40, 0xFC}, {0x87, 0x5E, 0x5E}, {0x87, 0x76, 0x7D},
        {0x87, 0x9D, 0xFC}, {0x88, 0x40, 0x9E}, {0x98, 0x73, 0x9E}, {0xEA, 0xA5, 0xFC}, {0xEB, 0x40, 0xFC},
        {0xEC, 0x40, 0xFC}, {0xEE, 0xED, 0xEE}, {0xEF, 0x40, 0xFC}, {0xFC, 0x4C, 0xFC}};
    for (const auto& gap : kGaps)
        if (lead == gap[0] && trail >= gap[1] && trail <= gap[2]) return true;
    return false;
}

// Code page 932 by its byte ranges, and with every pair assigned.
bool IsAssignedCodePage932(std::string_view bytes)
{
    if (!IsCodePage932(bytes)) return false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const unsigned b = static_cast<unsigned char>(bytes[i]);
        if (b <= 0x7F || (b >= 0xA1 && b <= 0xDF)) continue;
        if (IsUnassignedPair(b, static_cast<unsigned char>(bytes[i + 1]))) return false;
        ++i;
    }
    return true;
}

// Raw UTF-8 of one- and two-byte characters read as a non-Japanese writer's
// text, from its code points: no two-byte character outside the Latin
// letters (U+00C0 to U+024F but the multiplication and division signs),
// Latin-1's signs, and the Greek, Cyrillic, Hebrew and Arabic letters; and
// one of them a Latin letter with an ASCII letter for a neighbour, a sign
// with an ASCII letter or digit for one ("¡" and "¿" only with one after
// them), a Greek or Cyrillic letter with an ASCII letter for one, or a
// letter of those four scripts with another for one, the two not both made
// of bytes A1 to BF after their lead.
bool IsNonJapaneseWriting(std::string_view bytes)
{
    std::vector<std::uint32_t> codes;
    std::vector<bool> katakana;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const unsigned char lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            codes.push_back(lead);
            katakana.push_back(false);
            continue;
        }
        const unsigned char trail = static_cast<unsigned char>(bytes[++i]);
        codes.push_back((lead - 0xC0u) * 64 + (trail - 0x80u));
        katakana.push_back(trail >= 0xA1);
    }
    const auto isAsciiLetter = [](std::uint32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    const auto isAsciiAlnum = [&](std::uint32_t c) { return isAsciiLetter(c) || (c >= '0' && c <= '9'); };
    const auto isLatin = [](std::uint32_t c) { return c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7; };
    const auto isSign = [](std::uint32_t c) { return c >= 0xA1 && c <= 0xBF; };
    const auto isLookAlike = [](std::uint32_t c) { return (c >= 0x386 && c <= 0x3CE) || (c >= 0x400 && c <= 0x45F); };
    const auto isScript = [&](std::uint32_t c) {
        return isLookAlike(c) || (c >= 0x5D0 && c <= 0x5EA) || (c >= 0x621 && c <= 0x64A);
    };
    bool shown = false;
    for (std::size_t k = 0; k < codes.size(); ++k) {
        const std::uint32_t c = codes[k];
        if (c < 0x80) continue;
        if (!isLatin(c) && !isSign(c) && !isScript(c)) return false;
        const std::uint32_t before = k > 0 ? codes[k - 1] : ' ';
        const std::uint32_t after = k + 1 < codes.size() ? codes[k + 1] : ' ';
        const bool wordBefore = k > 0 && isScript(c) && isScript(before) && !(katakana[k] && katakana[k - 1]);
        const bool wordAfter =
            k + 1 < codes.size() && isScript(c) && isScript(after) && !(katakana[k] && katakana[k + 1]);
        if (isLatin(c)) shown |= isAsciiLetter(before) || isAsciiLetter(after);
        else if (c == 0xA1 || c == 0xBF) shown |= isAsciiAlnum(after);
        else if (isSign(c)) shown |= isAsciiAlnum(before) || isAsciiAlnum(after);
        else if (isLookAlike(c)) shown |= isAsciiLetter(before) || isAsciiLetter(after) || wordBefore || wordAfter;
        else shown |= wordBefore || wordAfter;
    }
    return shown;
}

// The same on code page 1252: Latin-1's letters and signs as they are, the
// WAVE DASH family in the other form if 1252 had it (the pound sign is its
// own), "?" for each UTF-16 unit of any other character.
std::string Cp1252OfRawCode(std::uint32_t code)
{
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) return std::string(1, static_cast<char>(code));
    if (code == 0x200B || code == 0x200C || code == 0x200D || code == 0x2060 || code == 0xFEFF) return "";
    return code >= 0x10000 ? "??" : "?";
}

// What stands between runs of words (and before the first): plain text, or
// raw ISO-2022-JP, UTF-8 or Shift_JIS text, one kind for the whole body.
enum RawKind { kPlainText, kRawIso2022Jp, kRawUtf8, kRawShiftJis };

struct RawStretch {
    std::string bytes;
    std::string decoded;    // ISO-2022-JP and Shift_JIS: as the decoder must give them
    std::string asUtf8;     // UTF-8: as converted
};

RawStretch TakeRawStretch(RawKind kind, int target, std::string_view& input)
{
    RawStretch raw{" <x> ", " <x> ", ""};
    if (kind == kPlainText) return raw;
    const std::string_view lengthByte = TakeBytes(input, 1);
    const std::size_t count = 1 + (lengthByte.empty() ? 0 : static_cast<unsigned char>(lengthByte[0]) % 8);
    raw.bytes = raw.decoded = raw.asUtf8 = " ";
    if (kind == kRawUtf8) {
        for (std::size_t i = 0; i < count && !input.empty(); ++i) {
            const std::uint32_t code = kRawCodePoints[static_cast<unsigned char>(TakeBytes(input, 1)[0]) % 64];
            raw.bytes += Utf8Of(code);
            raw.asUtf8 += target == kSingleByteTarget ? Cp1252OfRawCode(code) : Cp932OfRawCode(code);
        }
        // White space alone between two words would be dropped.
        if (raw.bytes == " ") raw.bytes += 'x', raw.asUtf8 += 'x';
    } else {
        std::vector<Character> text = TakeCharacters(input, count, false);
        MakeSafeForRawText(text);
        raw.bytes += BytesIn(kind == kRawIso2022Jp ? kIso2022Jp : kShiftJis, text);
        // Raw Shift_JIS is no text of another code page's client: it stays.
        if (target != 932 && kind == kRawShiftJis) raw.decoded = raw.bytes;
        else
            for (const Character& c : text) raw.decoded += InTarget(c, target);
    }
    raw.bytes += ' ';
    raw.decoded += ' ';
    raw.asUtf8 += ' ';
    return raw;
}

// Reads runs of words from the fuzzer's bytes: per run a control byte
// (charset, how many words its bytes are cut into, B or Q per word, whether
// raw text stands before the run), a length (its high bit: Q text writes its
// spaces as they are), then one byte or two per character. kind: what the
// raw text between runs is; target: the code page decoded into.
void CheckJapaneseWords(std::string_view input, RawKind kind, int target)
{
    static const char* const kNames[][2] = {
        {"ISO-2022-JP", "iso-2022-jp"}, {"Shift_JIS", "x-sjis"}, {"EUC-JP", "euc-jp"}};
    std::string body;
    std::string expected;           // raw ISO-2022-JP and Shift_JIS, plain text, and UTF-8 read as UTF-8
    std::string expectedUnread;     // raw UTF-8 left as it is (two-byte UTF-8 that is code page 932 text)
    bool lastWasWord = false;
    while (!input.empty()) {
        const unsigned control = static_cast<unsigned char>(TakeBytes(input, 1)[0]);
        const Charset charset = static_cast<Charset>((control & 3) % 3);
        const std::string_view lengthByte = TakeBytes(input, 1);
        const unsigned length = lengthByte.empty() ? 0 : static_cast<unsigned char>(lengthByte[0]);
        const std::vector<Character> text = TakeCharacters(input, length % 12, charset == kEucJp);
        // Between two runs: white space (dropped between decoded words) or
        // raw text (kept, or read as the body's raw text is read).
        const bool textBefore = (control & 0x40) != 0;
        if (textBefore) {
            const RawStretch raw = TakeRawStretch(kind, target, input);
            body += raw.bytes;
            expected += kind != kRawUtf8 ? raw.decoded : raw.asUtf8;
            expectedUnread += raw.bytes;
        } else if (lastWasWord) {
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
                    (useB ? Base64(piece) : QuotedPrintable(piece, (length & 0x80) != 0)) + "?=";
        }
        std::string decoded;
        for (const Character& c : text) decoded += InTarget(c, target);
        expected += decoded;
        expectedUnread += decoded;
        lastWasWord = true;
    }
    // On code page 932 the decoder reads raw bytes as UTF-8 when they are
    // well-formed UTF-8 and hold a long sequence, are not code page 932 with
    // every pair assigned, or are a non-Japanese writer's text; on 1252 when
    // they are well-formed UTF-8 with a byte from 0x80.
    bool hasLongSequence = false;
    bool hasHigh = false;
    for (char c : body) hasHigh |= static_cast<unsigned char>(c) >= 0x80;
    const bool readAsUtf8 =
        IsWellFormedUtf8(body, &hasLongSequence) &&
        (target != 932 ? hasHigh : hasLongSequence || !IsAssignedCodePage932(body) || IsNonJapaneseWriting(body));
    if (kind == kRawUtf8 && !readAsUtf8) {
        Require(Decode(body, target) == expectedUnread,
                "two-byte raw UTF-8 that is code page 932 text of a Japanese client stays as it is");
        return;
    }
    // Shift_JIS text that happens to be UTF-8 as well is not this model's to say.
    if (kind == kRawShiftJis && readAsUtf8) return;
    Require(Decode(body, target) == expected, "Japanese words and the raw text beside them decode as an independent decoding says");
}

}  // namespace

// Byte 0 chooses: even, the rest is any body; odd, the rest describes words in
// the Japanese charsets, with raw text of the kind bits 1-2 give between them,
// decoded into code page 932, or with bit 3 into 1252.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string_view mode = TakeBytes(input, 1);
    if (mode.empty() || (mode[0] & 1) == 0)
        CheckAnyBody(input);
    else
        CheckJapaneseWords(input, static_cast<RawKind>((mode[0] >> 1) & 3),
                           (mode[0] & 8) != 0 ? kSingleByteTarget : 932);
    return 0;
}
