// raw_text.h -- the bytes of a field body outside its encoded words.
//
// Most are ASCII or text in the client's own code page, and stay as they are.
// Today's large providers write raw UTF-8 (RFC 6532) and older Japanese
// mailers raw ISO-2022-JP; those are read as such, decided once for the whole
// body so that a field is never half converted.
#pragma once

#include <cstddef>
#include <string_view>

#include "text/decode/text_converter.h"

enum class RawReading {
    AsStored,   // the client's code page (or ASCII): the bytes as they are
    Utf8,       // raw UTF-8, converted into the client's code page
    Iso2022Jp,  // raw ISO-2022-JP, decoded stretch by stretch
};

// How the bytes of body outside its encoded words are read, for a client
// showing code page codePage. On code page 932, with a byte of
// 0x80 or more: as UTF-8 when they are well-formed UTF-8 and hold a
// sequence of three or four bytes, or are not code page 932 text (by its
// byte ranges, or a pair it leaves unassigned), or read as a non-Japanese
// writer's text: every two-byte character a Latin letter (U+00C0-U+024F
// but U+00D7 and U+00F7), a Latin-1 sign (U+00A1-U+00BF) or a letter of
// Greek (U+0386-U+03CE), Cyrillic (U+0400-U+045F), Hebrew (U+05D0-U+05EA)
// or Arabic (U+0621-U+064A), and one of them a Latin letter beside an ASCII
// letter ("Müller"), a sign beside an ASCII letter or digit ("AARP®",
// "£500"; "¡" and "¿" before one), a Greek or Cyrillic letter beside an
// ASCII letter, or two letters of those four scripts side by side, not both
// made of two half-width katakana. Two half-width katakana such as "ﾃｼ" are
// also the two-byte UTF-8 "ü": a Japanese client's own text, which never
// glues them to a Latin letter, must stay. Without one, as ISO-2022-JP when
// they hold an ESC. The encoded words themselves are ASCII, or hold their
// own charset's bytes, so the whole body can be looked at: a sequence cut by
// a word is ill-formed either way.
// On any other code page, well-formed UTF-8 with a byte of 0x80 or more is
// read as UTF-8, and other text is the client's own. But where it is also
// text of the Chinese and Korean code pages 936, 949 and 950 (by their byte
// ranges), which short names of theirs often are, it is read as UTF-8 only
// when it holds a sequence of three or four bytes (as any Chinese, Japanese
// or Korean text in UTF-8 does) or reads as a non-Japanese writer's text as
// above, but that a Greek or Cyrillic letter beside an ASCII letter shows
// nothing there ("小A" in GBK is also the UTF-8 of "СA") and that a Latin
// letter past U+017F makes the text theirs ("iPad强" is also "iPadǿ").
// ESC without a byte from 0x80 is ISO-2022-JP there too.
RawReading ChooseRawReading(std::string_view body, int codePage);

// True when text is code page 932: single bytes 0x00-0x7F and 0xA1-0xDF,
// pairs of a lead byte 0x81-0x9F or 0xE0-0xFC and a trail byte 0x40-0x7E or
// 0x80-0xFC, nothing else.
bool IsCodePage932Text(std::string_view text);

// Writes stretch (raw bytes between encoded words, or before the first or
// after the last) read as reading to out in code page codePage; out must
// hold MostBytesPerUnit(codePage) * stretch.size() bytes; units is scratch
// room for stretch.size() UTF-16 units. Converted text carries no control
// but tab, and no zero-width character (a byte order mark among them).
// Returns the bytes written.
std::size_t ConvertRawStretch(RawReading reading, std::string_view stretch, int codePage,
                              const TextConverter& converter, char16_t* units, char* out);
