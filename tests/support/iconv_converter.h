// iconv_converter.h -- the header decoder's Unicode steps done by glibc's iconv,
// for native tests and benchmarks (the DLL does them with the Windows API).
#pragma once

#include <string>

#include "text/decode/text_converter.h"

// The charset's code page through iconv into UTF-16; UTF-16 into "CP932".
// Bytes iconv cannot read become U+FFFD; characters CP932 lacks become "?".
extern const TextConverter IconvTextConverter;

// UTF-8 text turned into code page 932 by iconv directly, for expected texts
// written in UTF-8: an independent table to check the decoder's own Japanese
// code-position arithmetic against. Sets converted to false when iconv could
// not convert all of it.
std::string Utf8ToCp932(const std::string& utf8, bool& converted);
