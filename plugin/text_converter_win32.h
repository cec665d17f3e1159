// text_converter_win32.h -- the header decoder's Unicode steps, done by Windows.
#pragma once

#include "text/decode/text_converter.h"

// MultiByteToWideChar from the charset's code page, WideCharToMultiByte into
// the code page asked for (with the system's "?" and best fits).
extern const TextConverter Win32TextConverter;
