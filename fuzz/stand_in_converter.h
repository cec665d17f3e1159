// stand_in_converter.h -- a deterministic stand-in for the platform's Unicode
// steps, for the fuzz targets (the fuzz build has no Windows and should not
// spend its time in iconv).
#pragma once

#include "text/decode/text_converter.h"

// Well-formed UTF-8 (the only UTF-8 the decoder hands over) into UTF-16,
// or -1 when a sequence is cut short.
inline int StandInUtf8ToUtf16(const char* bytes, int length, char16_t* units, int capacity)
{
    int count = 0;
    for (int i = 0; i < length;) {
        const unsigned lead = static_cast<unsigned char>(bytes[i]);
        const int size = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (i + size > length) return -1;
        unsigned code = size == 1 ? lead : lead & (0x7Fu >> size);
        for (int k = 1; k < size; ++k) code = code << 6 | (static_cast<unsigned char>(bytes[i + k]) & 0x3Fu);
        i += size;
        if (count + (code >= 0x10000 ? 2 : 1) > capacity) return -1;
        if (code >= 0x10000) {
            units[count++] = static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
            units[count++] = static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            units[count++] = static_cast<char16_t>(code);
        }
    }
    return count;
}

// UTF-8 is read as UTF-8; in any other code page every byte is the UTF-16
// unit of the same value. A unit below 0x80 is that byte in code page 932
// (controls included, so the decoder's own clean-up is what keeps them out),
// any other unit the two bytes of a full-width "?".
inline int StandInToUtf16(int codePage, const char* bytes, int length, char16_t* units, int capacity)
{
    if (codePage == 65001) return StandInUtf8ToUtf16(bytes, length, units, capacity);
    const int count = length < capacity ? length : capacity;
    for (int i = 0; i < count; ++i) units[i] = static_cast<unsigned char>(bytes[i]);
    return count;
}

inline int StandInFromUtf16(int /*codePage*/, const char16_t* units, int count, char* bytes, int capacity)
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

constexpr TextConverter kStandInConverter{StandInToUtf16, StandInFromUtf16};
