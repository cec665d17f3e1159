// iconv_converter.h -- the header decoder's Unicode steps done by glibc's iconv,
// for native tests and benchmarks (the DLL does them with the Windows API).
#pragma once

#include <string>

#include "text/decode/text_converter.h"

// The charset's code page through iconv into UTF-16, and UTF-16 into the
// target code page (932, 936, 949, 950, 874, 1250-1258, 65001, 54936 and the
// ISO-8859 ones, by iconv's names); a code page iconv has no name for is
// refused. Bytes iconv cannot read become U+FFFD; characters the target
// lacks become "?" (iconv knows no best fit).
extern const TextConverter IconvTextConverter;

// UTF-8 text turned into code page 932 by iconv directly, for expected texts
// written in UTF-8: an independent table to check the decoder's own Japanese
// code-position arithmetic against. Sets converted to false when iconv could
// not convert all of it.
std::string Utf8ToCp932(const std::string& utf8, bool& converted);

// UTF-8 text turned into code page codePage by iconv directly (the same
// names as IconvTextConverter), for expected texts of other code pages. Sets
// converted to false when iconv could not convert all of it.
std::string Utf8ToCodePage(const std::string& utf8, int codePage, bool& converted);
