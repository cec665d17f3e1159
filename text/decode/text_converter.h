// text_converter.h -- the two Unicode steps the header decoder needs from its platform.
//
// The core never converts through Unicode itself: the DLL fills this with
// MultiByteToWideChar / WideCharToMultiByte, the native tests with iconv, so
// that the Windows tests show what the real platform makes of a charset.
#pragma once

struct TextConverter {
    // Converts length bytes (length >= 1) in code page codePage into UTF-16,
    // writing at most capacity units. Returns the units written, or a value
    // <= 0 when the platform cannot convert them.
    int (*ToUtf16)(int codePage, const char* bytes, int length, char16_t* units, int capacity);
    // Converts count UTF-16 units (count >= 1) into code page codePage (the
    // client's, which the decoded text is shown in), writing at most capacity
    // bytes; a character the code page lacks becomes whatever the platform
    // makes of it ("?" or a best fit). Returns the bytes written, or a value
    // <= 0 when the platform cannot convert them.
    int (*FromUtf16)(int codePage, const char16_t* units, int count, char* bytes, int capacity);
};
