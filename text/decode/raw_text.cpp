// raw_text.cpp -- the bytes of a field body outside its encoded words.
#include "text/decode/raw_text.h"

#include <cstring>

#include "text/common/byte_scan.h"
#include "text/decode/control_bytes.h"
#include "text/decode/japanese_charsets.h"
#include "text/decode/unicode_path.h"

namespace {

constexpr unsigned char kEscape = 0x1B;

bool IsLeadByte(unsigned char b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

bool IsTrailByte(unsigned char b)
{
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

// True when every sequence of text is well-formed UTF-8; long is set when
// one of them has three or four bytes.
bool IsWellFormedUtf8(std::string_view text, bool& hasLongSequence)
{
    hasLongSequence = false;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t bad;
        const std::size_t length = MeasureUtf8Sequence(text, i, bad);
        if (length == 0) return false;
        hasLongSequence |= length >= 3;
        i += length;
    }
    return true;
}

// Code page 932's assigned pairs, by lead byte and trail bytes (the trail
// 0x7F in a range is no trail byte and never gets here). Rows 0xF0-0xF9 are
// the user-defined characters, which the platform maps to private use.
struct AssignedPairs {
    unsigned char firstLead, lastLead, firstTrail, lastTrail;
};

constexpr AssignedPairs kAssignedPairs[] = {
    {0x81, 0x81, 0x40, 0xAC}, {0x81, 0x81, 0xB8, 0xBF}, {0x81, 0x81, 0xC8, 0xCE}, {0x81, 0x81, 0xDA, 0xE8},
    {0x81, 0x81, 0xF0, 0xF7}, {0x81, 0x81, 0xFC, 0xFC}, {0x82, 0x82, 0x4F, 0x58}, {0x82, 0x82, 0x60, 0x79},
    {0x82, 0x82, 0x81, 0x9A}, {0x82, 0x82, 0x9F, 0xF1}, {0x83, 0x83, 0x40, 0x96}, {0x83, 0x83, 0x9F, 0xB6},
    {0x83, 0x83, 0xBF, 0xD6}, {0x84, 0x84, 0x40, 0x60}, {0x84, 0x84, 0x70, 0x91}, {0x84, 0x84, 0x9F, 0xBE},
    {0x87, 0x87, 0x40, 0x5D}, {0x87, 0x87, 0x5F, 0x75}, {0x87, 0x87, 0x7E, 0x9C}, {0x88, 0x88, 0x9F, 0xFC},
    {0x89, 0x97, 0x40, 0xFC}, {0x98, 0x98, 0x40, 0x72}, {0x98, 0x98, 0x9F, 0xFC}, {0x99, 0x9F, 0x40, 0xFC},
    {0xE0, 0xE9, 0x40, 0xFC}, {0xEA, 0xEA, 0x40, 0xA4}, {0xED, 0xED, 0x40, 0xFC}, {0xEE, 0xEE, 0x40, 0xEC},
    {0xEE, 0xEE, 0xEF, 0xFC}, {0xF0, 0xFB, 0x40, 0xFC}, {0xFC, 0xFC, 0x40, 0x4B},
};

bool IsAssignedPair(unsigned char lead, unsigned char trail)
{
    for (const AssignedPairs& p : kAssignedPairs)
        if (lead >= p.firstLead && lead <= p.lastLead && trail >= p.firstTrail && trail <= p.lastTrail) return true;
    return false;
}

// text is code page 932 by its byte ranges: true when one of its pairs is a
// code the code page leaves unassigned, so that it is no text of the host's.
bool HoldsUnassignedPair(std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        if (b < 0x80 || (b >= 0xA1 && b <= 0xDF)) continue;
        if (!IsAssignedPair(b, static_cast<unsigned char>(text[i + 1]))) return true;
        ++i;
    }
    return false;
}

bool IsAsciiLetter(unsigned char b)
{
    return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
}

// What a character of raw text (ASCII or a two-byte UTF-8 sequence) tells of
// a reading as UTF-8.
enum class Kind {
    AsciiLetter,
    AsciiDigit,
    OtherAscii,
    LatinLetter,  // U+00C0-U+024F but U+00D7 and U+00F7
    Sign,         // Latin-1's signs, U+00A2-U+00BE
    OpeningSign,  // U+00A1 and U+00BF, which open a sentence
    LookAlike,    // Greek U+0386-U+03CE and Cyrillic U+0400-U+045F, letters like Latin ones
    Letter,       // Hebrew U+05D0-U+05EA and Arabic U+0621-U+064A
    Other,        // any other two-byte character
};

struct Character {
    Kind kind;
    bool katakanaPair;  // its two bytes are also two half-width katakana
};

Character ReadCharacter(std::string_view text, std::size_t at)
{
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    if (IsAsciiLetter(lead)) return {Kind::AsciiLetter, false};
    if (lead >= '0' && lead <= '9') return {Kind::AsciiDigit, false};
    if (lead < 0x80) return {Kind::OtherAscii, false};
    const unsigned char trail = static_cast<unsigned char>(text[at + 1]);
    const unsigned code = (lead & 0x1Fu) << 6 | (trail & 0x3Fu);
    Kind kind = Kind::Other;
    if (code >= 0xC0 && code <= 0x24F && code != 0xD7 && code != 0xF7) kind = Kind::LatinLetter;
    else if (code == 0xA1 || code == 0xBF) kind = Kind::OpeningSign;
    else if (code >= 0xA2 && code <= 0xBE) kind = Kind::Sign;
    else if ((code >= 0x386 && code <= 0x3CE) || (code >= 0x400 && code <= 0x45F)) kind = Kind::LookAlike;
    else if ((code >= 0x5D0 && code <= 0x5EA) || (code >= 0x621 && code <= 0x64A)) kind = Kind::Letter;
    return {kind, trail >= 0xA1};
}

bool IsAsciiLetterOrDigit(Kind kind)
{
    return kind == Kind::AsciiLetter || kind == Kind::AsciiDigit;
}

// Two letters of Greek, Cyrillic, Hebrew or Arabic side by side, not both
// made of two half-width katakana: a word of those scripts.
bool FormWord(Character a, Character b)
{
    const auto isLetter = [](Kind k) { return k == Kind::LookAlike || k == Kind::Letter; };
    return isLetter(a.kind) && isLetter(b.kind) && !(a.katakanaPair && b.katakanaPair);
}

// Whether the two-byte character c, between before and after, shows the text
// to be UTF-8 of a Western or other non-Japanese writer. lookAlikeBesideAscii:
// whether a Greek or Cyrillic letter beside an ASCII letter shows it.
bool ShowsUtf8(Character before, Character c, Character after, bool lookAlikeBesideAscii)
{
    switch (c.kind) {
    case Kind::LatinLetter: return before.kind == Kind::AsciiLetter || after.kind == Kind::AsciiLetter;
    case Kind::Sign: return IsAsciiLetterOrDigit(before.kind) || IsAsciiLetterOrDigit(after.kind);
    case Kind::OpeningSign: return IsAsciiLetterOrDigit(after.kind);
    case Kind::LookAlike:
        if (lookAlikeBesideAscii && (before.kind == Kind::AsciiLetter || after.kind == Kind::AsciiLetter))
            return true;
        return FormWord(before, c) || FormWord(c, after);
    case Kind::Letter: return FormWord(before, c) || FormWord(c, after);
    default: return false;
    }
}

// True when text (well-formed UTF-8 of one- and two-byte sequences that is
// also code page 932) reads as a non-Japanese writer's UTF-8: every two-byte
// character is a Latin letter, a Latin-1 sign or a letter of Greek,
// Cyrillic, Hebrew or Arabic, and one of them shows it (ShowsUtf8): a Latin
// letter beside an ASCII letter ("Müller"), a sign beside an ASCII letter or
// digit ("AARP®", "£500", "¡No"), a Greek or Cyrillic letter beside an ASCII
// letter ("Impоrtant" with a Cyrillic "о"), or a word of those scripts. A
// Japanese client's half-width katakana read this way are pairs glued to no
// ASCII letter, or characters of none of these kinds ("ﾏｲ" is U+03F2, "ﾒｰ"
// U+04B0); a word made only of such pairs ("ﾎｲﾎｲ", Greek "ββ") stays theirs.
// Off code page 932 (on the Chinese and Korean code pages), Chinese and
// Korean text often stands against ASCII letters, and many of their common
// characters read as UTF-8 letters: there a Greek or Cyrillic letter beside
// an ASCII letter shows nothing ("小A" reads as "СA"), and a text with a
// Latin letter past U+017F is not taken for UTF-8 ("iPad强" reads as
// "iPadǿ"), as names in UTF-8 seldom hold one. The word rule's guard holds
// there as well: the common Chinese characters (GB2312's, Big5's) have trail
// bytes from 0xA1, as half-width katakana pairs do ("谢谢" reads as "лл").
bool ReadsAsUtf8Writing(std::string_view text, bool on932)
{
    const Character none{Kind::OtherAscii, false};
    Character before = none;
    bool shown = false;
    for (std::size_t i = 0; i < text.size();) {
        const Character c = ReadCharacter(text, i);
        const std::size_t next = i + (static_cast<unsigned char>(text[i]) < 0x80 ? 1 : 2);
        if (static_cast<unsigned char>(text[i]) >= 0x80) {
            if (c.kind == Kind::Other) return false;
            // A lead byte from 0xC6 begins U+0180 or above.
            if (!on932 && c.kind == Kind::LatinLetter && static_cast<unsigned char>(text[i]) >= 0xC6) return false;
            const Character after = next < text.size() ? ReadCharacter(text, next) : none;
            shown = shown || ShowsUtf8(before, c, after, on932);
        }
        before = c;
        i = next;
    }
    return shown;
}

// The byte ranges of the other double-byte ANSI code pages: a lead byte and
// the trail bytes it takes; 936 also has one single byte from 0x80, the
// euro sign.
struct ByteRange {
    unsigned char first, last;
};

struct DoubleByteCodePage {
    int codePage;
    ByteRange leads;
    ByteRange trails[3];  // an unused one is {1, 0}
    ByteRange singles;    // from 0x80; {1, 0} for none
};

constexpr DoubleByteCodePage kDoubleByteCodePages[] = {
    {936, {0x81, 0xFE}, {{0x40, 0x7E}, {0x80, 0xFE}, {1, 0}}, {0x80, 0x80}},  // GBK
    {949, {0x81, 0xFE}, {{0x41, 0x5A}, {0x61, 0x7A}, {0x81, 0xFE}}, {1, 0}},  // Unified Hangul
    {950, {0x81, 0xFE}, {{0x40, 0x7E}, {0xA1, 0xFE}, {1, 0}}, {1, 0}},        // Big5
};

const DoubleByteCodePage* FindDoubleByteCodePage(int codePage)
{
    for (const DoubleByteCodePage& d : kDoubleByteCodePages)
        if (d.codePage == codePage) return &d;
    return nullptr;
}

bool IsIn(ByteRange range, unsigned char b)
{
    return b >= range.first && b <= range.last;
}

// True when text is made of the code page's single bytes and pairs only.
bool IsDoubleByteText(std::string_view text, const DoubleByteCodePage& page)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        if (b < 0x80 || IsIn(page.singles, b)) continue;
        if (!IsIn(page.leads, b) || i + 1 >= text.size()) return false;
        const unsigned char trail = static_cast<unsigned char>(text[++i]);
        if (!IsIn(page.trails[0], trail) && !IsIn(page.trails[1], trail) && !IsIn(page.trails[2], trail))
            return false;
    }
    return true;
}

bool HasByteFrom0x80(std::string_view text)
{
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    return false;
}

std::size_t Copy(std::string_view bytes, char* out)
{
    if (!bytes.empty()) std::memcpy(out, bytes.data(), bytes.size());
    return bytes.size();
}

std::size_t ConvertRawUtf8(std::string_view stretch, int codePage, const TextConverter& converter, char16_t* units,
                           char* out)
{
    // ASCII reads the same in both: only the bytes from 0x80 need the platform.
    const std::size_t written = HasByteFrom0x80(stretch)
                                    ? ConvertThroughUnicode(kUtf8CodePage, codePage, stretch, converter, units, out)
                                    : Copy(stretch, out);
    NeutraliseControls(out, written);
    return written;
}

// Whether text holds a byte from 0x80 on, and whether it holds an ESC. Every
// decoded field body is looked at, almost always ASCII: sixteen bytes at a
// time where the compiler has SSE2.
void LookForEightBitAndEscape(std::string_view text, bool& hasHigh, bool& hasEscape)
{
    std::size_t i = 0;
    hasHigh = false;
    hasEscape = false;
#if VARNOOK_SSE2
    const __m128i escape = _mm_set1_epi8(static_cast<char>(kEscape));
    __m128i high = _mm_setzero_si128();
    __m128i escapes = _mm_setzero_si128();
    for (; i + 16 <= text.size(); i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
        high = _mm_or_si128(high, bytes);
        escapes = _mm_or_si128(escapes, _mm_cmpeq_epi8(bytes, escape));
    }
    hasHigh = _mm_movemask_epi8(high) != 0;
    hasEscape = _mm_movemask_epi8(escapes) != 0;
#endif
    for (; i < text.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        hasHigh |= b >= 0x80;
        hasEscape |= b == kEscape;
    }
}

}  // namespace

bool IsCodePage932Text(std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        if (b < 0x80 || (b >= 0xA1 && b <= 0xDF)) continue;
        if (!IsLeadByte(b) || i + 1 >= text.size() || !IsTrailByte(static_cast<unsigned char>(text[i + 1])))
            return false;
        ++i;
    }
    return true;
}

RawReading ChooseRawReading(std::string_view body, int codePage)
{
    bool hasHigh;
    bool hasEscape;
    LookForEightBitAndEscape(body, hasHigh, hasEscape);
    if (!hasHigh) return hasEscape ? RawReading::Iso2022Jp : RawReading::AsStored;
    bool hasLongSequence;
    if (!IsWellFormedUtf8(body, hasLongSequence)) return RawReading::AsStored;
    if (codePage == kCodePage932)
        return hasLongSequence || !IsCodePage932Text(body) || HoldsUnassignedPair(body) ||
                       ReadsAsUtf8Writing(body, true)
                   ? RawReading::Utf8
                   : RawReading::AsStored;
    const DoubleByteCodePage* page = FindDoubleByteCodePage(codePage);
    if (page == nullptr || hasLongSequence || !IsDoubleByteText(body, *page) || ReadsAsUtf8Writing(body, false))
        return RawReading::Utf8;
    return RawReading::AsStored;
}

std::size_t ConvertRawStretch(RawReading reading, std::string_view stretch, int codePage,
                              const TextConverter& converter, char16_t* units, char* out)
{
    switch (reading) {
    case RawReading::Utf8: return ConvertRawUtf8(stretch, codePage, converter, units, out);
    case RawReading::Iso2022Jp:
        // A stretch with an escape this decoder does not know is not taken
        // for ISO-2022-JP: it stays as it is, like any other raw text.
        if (!stretch.empty() && std::memchr(stretch.data(), kEscape, stretch.size()) != nullptr &&
            KnowsEveryEscape(stretch)) {
            std::size_t written = ConvertIso2022JpTo932(stretch, out);
            if (codePage != kCodePage932)
                written = ConvertThroughUnicode(kCodePage932, codePage, std::string_view(out, written), converter,
                                                units, out);
            NeutraliseControls(out, written);
            return written;
        }
        return Copy(stretch, out);
    case RawReading::AsStored: break;
    }
    return Copy(stretch, out);
}
