// charset_names.h -- what the decoder knows about a MIME charset name.
#pragma once

#include <string_view>

enum class CharsetKind {
    Unknown,
    Iso2022Jp,  // converted to code page 932 by code position
    ShiftJis,   // already code page 932: bytes as they are
    EucJp,      // converted to code page 932 by code position
    CodePage,   // converted through Unicode from codePage
    Utf16,      // UTF-16 by its byte order mark, or by where its zero bytes stand
    Utf16Be,    // UTF-16, big-endian
    Utf16Le,    // UTF-16, little-endian
};

struct Charset {
    CharsetKind kind;
    int codePage;  // for CharsetKind::CodePage only
};

// True when a and b are equal with ASCII letters compared regardless of case.
bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b);

// The charset a MIME name (without any "*language") stands for; names are
// compared regardless of ASCII case. Kind Unknown when the name is not known.
Charset FindCharset(std::string_view name);
