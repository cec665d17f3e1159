// unicode_path.h -- charsets that reach code page 932 through Unicode.
#pragma once

#include <cstddef>
#include <string_view>

#include "text/decode/text_converter.h"

constexpr int kUtf8CodePage = 65001;

// Writes the code page 932 form of bytes (in codePage) to out, which must hold
// 2 * bytes.size() bytes; units is scratch room for bytes.size() UTF-16 units.
// For UTF-8, each invalid sequence (its longest valid start, or one byte)
// becomes one "?", whatever the platform would make of it. Before the last
// step, the characters Japanese text from Unicode senders carries and the
// plain conversion loses (WAVE DASH U+301C and its family) become their code
// page 932 characters. A run the converter refuses becomes one "?". Returns
// the bytes written.
// The length of the well-formed UTF-8 sequence at bytes[at] (Unicode's table
// of well-formed sequences: no overlong form, no surrogate, nothing past
// U+10FFFF), or 0 when it is ill-formed; bad is then the length of its
// longest well-formed start (at least 1), the part that one "?" stands for.
std::size_t MeasureUtf8Sequence(std::string_view bytes, std::size_t at, std::size_t& bad);

std::size_t ConvertThroughUnicode(int codePage, std::string_view bytes, const TextConverter& converter,
                                  char16_t* units, char* out);
