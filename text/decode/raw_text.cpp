// raw_text.cpp -- the bytes of a field body outside its encoded words.
#include "text/decode/raw_text.h"

#include <cstring>

#include "text/common/byte_scan.h"
#include "text/common/text_view.h"
#include "text/decode/control_bytes.h"
#include "text/decode/japanese_charsets.h"
#include "text/decode/unicode_path.h"

namespace {

constexpr unsigned char kEscape = 0x1B;
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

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

bool IsAsciiLetter(unsigned char b)
{
    return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
}

// True when text (well-formed UTF-8 of one- and two-byte sequences) reads as
// Latin letters: every two-byte sequence is a letter of U+00C0-U+024F (not
// U+00D7 or U+00F7), and one of them stands right beside an ASCII letter. A
// Western name ("Müller") is, and half-width katakana are not: a Japanese
// client never glues a pair of them to a Latin letter, and "ﾏｲ" beside "PC"
// is Greek.
bool ReadsAsLatinLetters(std::string_view text)
{
    bool besideLetter = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) continue;
        const unsigned code = (lead & 0x1Fu) << 6 | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu);
        if (code < 0xC0 || code > 0x24F || code == 0xD7 || code == 0xF7) return false;
        besideLetter = besideLetter || (i > 0 && IsAsciiLetter(static_cast<unsigned char>(text[i - 1]))) ||
                       (i + 2 < text.size() && IsAsciiLetter(static_cast<unsigned char>(text[i + 2])));
        ++i;
    }
    return besideLetter;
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

std::size_t ConvertRawUtf8(std::string_view stretch, bool startsBody, const TextConverter& converter,
                           char16_t* units, char* out)
{
    std::size_t written = 0;
    if (startsBody) {
        std::size_t blanks = 0;
        while (blanks < stretch.size() && (stretch[blanks] == ' ' || stretch[blanks] == '\t')) ++blanks;
        const std::string_view rest = TailFrom(stretch, blanks);
        if (StartsWith(rest, kUtf8ByteOrderMark)) {
            written = Copy(HeadOf(stretch, blanks), out);
            stretch = TailFrom(rest, kUtf8ByteOrderMark.size());
        }
    }
    // ASCII reads the same in both: only the bytes from 0x80 need the platform.
    const std::size_t converted = HasByteFrom0x80(stretch)
                                      ? ConvertThroughUnicode(kUtf8CodePage, stretch, converter, units, out + written)
                                      : Copy(stretch, out + written);
    NeutraliseControls(out + written, converted);
    return written + converted;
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

RawReading ChooseRawReading(std::string_view body)
{
    bool hasHigh;
    bool hasEscape;
    LookForEightBitAndEscape(body, hasHigh, hasEscape);
    if (!hasHigh) return hasEscape ? RawReading::Iso2022Jp : RawReading::AsStored;
    bool hasLongSequence;
    if (IsWellFormedUtf8(body, hasLongSequence) &&
        (hasLongSequence || !IsCodePage932Text(body) || ReadsAsLatinLetters(body)))
        return RawReading::Utf8;
    return RawReading::AsStored;
}

std::size_t ConvertRawStretch(RawReading reading, std::string_view stretch, bool startsBody,
                              const TextConverter& converter, char16_t* units, char* out)
{
    switch (reading) {
    case RawReading::Utf8: return ConvertRawUtf8(stretch, startsBody, converter, units, out);
    case RawReading::Iso2022Jp:
        // A stretch with an escape this decoder does not know is not taken
        // for ISO-2022-JP: it stays as it is, like any other raw text.
        if (!stretch.empty() && std::memchr(stretch.data(), kEscape, stretch.size()) != nullptr &&
            KnowsEveryEscape(stretch)) {
            const std::size_t written = ConvertIso2022JpTo932(stretch, out);
            NeutraliseControls(out, written);
            return written;
        }
        return Copy(stretch, out);
    case RawReading::AsStored: break;
    }
    return Copy(stretch, out);
}
