// iconv_converter.h -- the header decoder's Unicode steps done by glibc's iconv,
// for native tests and benchmarks (the DLL does them with the Windows API).
#pragma once

#include "text/text_converter.h"

// The charset's code page through iconv into UTF-16; UTF-16 into "CP932".
// Bytes iconv cannot read become U+FFFD; characters CP932 lacks become "?".
extern const TextConverter IconvTextConverter;
