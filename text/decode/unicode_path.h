// unicode_path.h -- charsets that reach the client's code page through Unicode.
#pragma once

#include <cstddef>
#include <string_view>

#include "text/decode/text_converter.h"

constexpr int kUtf8CodePage = 65001;
constexpr int kCodePage932 = 932;
constexpr int kGb18030CodePage = 54936;

// The most bytes one UTF-16 unit becomes in codePage: two in the ANSI code
// pages, single- and double-byte alike; four where a character can take more
// (three in UTF-8, which a user may make the system's code page, four in
// GB18030). A code page that needs still more gets no more room: the platform
// refuses the run and it shows as one "?".
constexpr std::size_t MostBytesPerUnit(int codePage)
{
    return codePage == kUtf8CodePage || codePage == kGb18030CodePage ? 4 : 2;
}

// The length of the well-formed UTF-8 sequence at bytes[at] (Unicode's table
// of well-formed sequences: no overlong form, no surrogate, nothing past
// U+10FFFF), or 0 when it is ill-formed; bad is then the length of its
// longest well-formed start (at least 1), the part that one "?" stands for.
// Inline: the UTF-8 paths call it for every character.
inline std::size_t MeasureUtf8Sequence(std::string_view bytes, std::size_t at, std::size_t& bad)
{
    const unsigned char lead = static_cast<unsigned char>(bytes[at]);
    bad = 1;
    if (lead < 0x80) return 1;
    std::size_t length;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;    // no overlong forms
        if (lead == 0xED) high = 0x9F;   // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;   // nothing past U+10FFFF
    } else {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if (at + k >= bytes.size()) return 0;
        const unsigned char b = static_cast<unsigned char>(bytes[at + k]);
        if (b < low || b > high) return 0;
        low = 0x80;
        high = 0xBF;
        bad = k + 1;
    }
    return length;
}

// Writes bytes (in codePage) in code page target to out, which must hold
// MostBytesPerUnit(target) * bytes.size() bytes; units is scratch room for
// bytes.size() UTF-16 units. For UTF-8, each invalid sequence (its longest
// valid start, or one byte) becomes one "?", whatever the platform would make
// of it. Before the last step, the zero-width characters (U+200B, U+200C,
// U+200D, U+2060, U+FEFF) are dropped, and the characters Japanese text
// carries in two forms (WAVE DASH U+301C or FULLWIDTH TILDE U+FF5E, and their
// family) come out as whichever form target has: code page 932 gets its own
// pair for the Unicode-only form, which the plain conversion loses. A run the
// converter refuses becomes one "?". bytes may lie at out unless codePage is
// UTF-8: a run is read whole before its text is written. Returns the bytes
// written.
std::size_t ConvertThroughUnicode(int codePage, int target, std::string_view bytes, const TextConverter& converter,
                                  char16_t* units, char* out);

// How UTF-16 bytes pair into units: by the label, or (the plain "UTF-16"
// label) by a byte order mark opening them; without one, little-endian when
// more ASCII-range characters read so (their zero byte second) than
// big-endian (their zero byte first), else big-endian.
enum class ByteOrder { BigEndian, LittleEndian, ByMark };

// The same for UTF-16 bytes, which are no code page of the platform's
// multi-byte conversion: they pair into units here (an opening mark read
// by ByMark is dropped, an odd last byte is one "?") and only the last
// step goes through the platform.
std::size_t ConvertUtf16(std::string_view bytes, ByteOrder order, int target, const TextConverter& converter,
                         char16_t* units, char* out);
