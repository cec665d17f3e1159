// stand_in_converter.h -- a deterministic stand-in for the platform's Unicode
// steps, for the fuzz targets (the fuzz build has no Windows and should not
// spend its time in iconv).
#pragma once

#include "text/decode/text_converter.h"

// Every byte is the UTF-16 unit of the same value; a unit below 0x80 is that
// byte in code page 932 (controls included, so the decoder's own clean-up is
// what keeps them out), any other unit the two bytes of a full-width "?".
inline int StandInToUtf16(int, const char* bytes, int length, char16_t* units, int capacity)
{
    const int count = length < capacity ? length : capacity;
    for (int i = 0; i < count; ++i) units[i] = static_cast<unsigned char>(bytes[i]);
    return count;
}

inline int StandInToCodePage932(const char16_t* units, int count, char* bytes, int capacity)
{
    int written = 0;
    for (int i = 0; i < count; ++i) {
        if (units[i] < 0x80) {
            if (written + 1 > capacity) return -1;
            bytes[written++] = static_cast<char>(units[i]);
        } else {
            if (written + 2 > capacity) return -1;
            bytes[written++] = '\x81';
            bytes[written++] = '\x48';
        }
    }
    return written;
}

constexpr TextConverter kStandInConverter{StandInToUtf16, StandInToCodePage932};
