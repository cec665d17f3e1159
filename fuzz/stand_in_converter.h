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

// The first unit of a code page 932 pair: any unit from 0x100 that no other
// step of the stand-in makes.
constexpr char16_t kStandInKanji = 0x4E00;

// Code page 932 as the Japanese charsets reach another target through it:
// a pair (a lead byte and the byte after it) is one unit from kStandInKanji,
// a half-width katakana its own character (U+FF61-U+FF9F), any other byte the
// unit of its value.
inline int StandIn932ToUtf16(const char* bytes, int length, char16_t* units, int capacity)
{
    int count = 0;
    for (int i = 0; i < length; ++i) {
        if (count == capacity) return -1;
        const unsigned b = static_cast<unsigned char>(bytes[i]);
        const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
        if (lead && i + 1 < length) {
            const unsigned pair = b << 8 | static_cast<unsigned char>(bytes[++i]);
            units[count++] = static_cast<char16_t>(kStandInKanji + pair % 0x5000);
        } else {
            units[count++] = static_cast<char16_t>(b >= 0xA1 && b <= 0xDF ? 0xFF61 + (b - 0xA1) : b);
        }
    }
    return count;
}

// UTF-8 is read as UTF-8, code page 932 as above; in any other code page
// every byte is the UTF-16 unit of the same value.
inline int StandInToUtf16(int codePage, const char* bytes, int length, char16_t* units, int capacity)
{
    if (codePage == 65001) return StandInUtf8ToUtf16(bytes, length, units, capacity);
    if (codePage == 932) return StandIn932ToUtf16(bytes, length, units, capacity);
    const int count = length < capacity ? length : capacity;
    for (int i = 0; i < count; ++i) units[i] = static_cast<unsigned char>(bytes[i]);
    return count;
}

// UTF-16 into UTF-8, a lone surrogate as "?": a target of up to three bytes
// a unit, for the decoder's room.
inline int StandInToUtf8(const char16_t* units, int count, char* bytes, int capacity)
{
    int written = 0;
    for (int i = 0; i < count; ++i) {
        unsigned code = units[i];
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF)
            code = 0x10000 + ((code - 0xD800) << 10) + (units[++i] - 0xDC00u);
        else if (code >= 0xD800 && code <= 0xDFFF)
            code = '?';
        const int length = code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
        if (written + length > capacity) return -1;
        if (length == 1) {
            bytes[written++] = static_cast<char>(code);
            continue;
        }
        for (int k = length - 1; k > 0; --k, code >>= 6) bytes[written + k] = static_cast<char>(0x80 | (code & 0x3F));
        bytes[written] = static_cast<char>((0xF00u >> length) | code);
        written += length;
    }
    return written;
}

// Into code page 1252, a single-byte target: a unit below 0x80 or from
// U+00A0 to U+00FF is the byte of its value, any other unit "?".
inline int StandInTo1252(const char16_t* units, int count, char* bytes, int capacity)
{
    if (count > capacity) return -1;
    for (int i = 0; i < count; ++i)
        bytes[i] = units[i] < 0x80 || (units[i] >= 0xA0 && units[i] <= 0xFF) ? static_cast<char>(units[i]) : '?';
    return count;
}

// Code page 932 as before, 1252 and UTF-8 as above; any other target is
// refused, as the platform refuses a code page it cannot convert to. Into
// code page 932, a unit below 0x80 is that byte (controls included, so the
// decoder's own clean-up is what keeps them out), any other unit the two
// bytes of a full-width "?".
inline int StandInFromUtf16(int codePage, const char16_t* units, int count, char* bytes, int capacity)
{
    if (codePage == 65001) return StandInToUtf8(units, count, bytes, capacity);
    if (codePage == 1252) return StandInTo1252(units, count, bytes, capacity);
    if (codePage != 932) return 0;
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
