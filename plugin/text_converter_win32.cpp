// text_converter_win32.cpp -- the header decoder's Unicode steps, done by Windows.
#include "plugin/text_converter_win32.h"

#include <windows.h>

namespace {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "UTF-16 units are Windows' wide characters");

int ConvertToUtf16(int codePage, const char* bytes, int length, char16_t* units, int capacity)
{
    // With flags 0, malformed bytes do not fail the whole call. The result is the number of units
    // written, or 0 when they do not fit in capacity.
    return MultiByteToWideChar(static_cast<UINT>(codePage), 0, bytes, length, reinterpret_cast<wchar_t*>(units),
                               capacity);
}

int ConvertFromUtf16(int codePage, const char16_t* units, int count, char* bytes, int capacity)
{
    // Both trailing pointers stay null because Windows rejects them for UTF-8 (65001). No NUL is
    // added to the bytes unless count takes one in.
    return WideCharToMultiByte(static_cast<UINT>(codePage), 0, reinterpret_cast<const wchar_t*>(units), count, bytes, capacity, nullptr,
                               nullptr);
}

}  // namespace

const TextConverter Win32TextConverter{ConvertToUtf16, ConvertFromUtf16};
