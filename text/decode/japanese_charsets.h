// japanese_charsets.h -- ISO-2022-JP and EUC-JP into code page 932 by code position.
//
// Never through Unicode: a JIS X 0208 position maps arithmetically to its
// Shift_JIS pair, so every character of code page 932's rows survives,
// including the NEC rows (row 13: circled digits and the like) that a
// round trip through Unicode may lose or change.
#pragma once

#include <cstddef>
#include <string_view>

// Writes the code page 932 form of bytes to out, which must hold bytes.size()
// bytes (the output is never longer). Escape sequences select ASCII ("ESC ( B",
// "ESC ( J"), half-width katakana ("ESC ( I"), JIS X 0208 ("ESC $ @",
// "ESC $ B") or JIS X 0213 plane 1 ("ESC $ ( O", "ESC $ ( Q", by the same
// code positions); the text starts in ASCII. The other sets of ISO-2022-JP-2
// and -2004 (JIS X 0212, JIS X 0213 plane 2, GB 2312, KS C 5601, and the
// 96-character sets after "ESC N") give one "?" per character; so do an
// unknown escape and a byte outside the set in force. Returns the bytes
// written.
std::size_t ConvertIso2022JpTo932(std::string_view bytes, char* out);

// True when every ESC in bytes begins an escape sequence that
// ConvertIso2022JpTo932 knows.
bool KnowsEveryEscape(std::string_view bytes);

// The same for EUC-JP: ASCII as it is, pairs of 0xA1..0xFE as JIS X 0208,
// 0x8E + 0xA1..0xDF as half-width katakana, 0x8F + pair (JIS X 0212) as one
// "?". A byte that begins none of these becomes one "?", and decoding goes
// on at the byte after it (so 8E E0 41 gives "??A").
std::size_t ConvertEucJpTo932(std::string_view bytes, char* out);
