// charset_names.cpp -- what the decoder knows about a MIME charset name.
#include "text/decode/charset_names.h"

#include "text/common/ascii_case.h"

namespace {

struct CharsetName {
    std::string_view name;
    CharsetKind kind;
    int codePage;
};

// The Japanese names first (they never go through Unicode), then the IANA
// names of the charsets Windows converts, with their code page numbers
// (Windows has no code page for ISO-8859-10, -12 and -14).
constexpr CharsetName kCharsetNames[] = {
    {"ISO-2022-JP", CharsetKind::Iso2022Jp, 0},
    {"ISO-2022-JP-MS", CharsetKind::Iso2022Jp, 0},
    {"ISO-2022-JP-2", CharsetKind::Iso2022Jp, 0},
    {"ISO-2022-JP-3", CharsetKind::Iso2022Jp, 0},
    {"ISO-2022-JP-2004", CharsetKind::Iso2022Jp, 0},
    {"CSISO2022JP", CharsetKind::Iso2022Jp, 0},
    {"Shift_JIS", CharsetKind::ShiftJis, 0},
    {"Shift-JIS", CharsetKind::ShiftJis, 0},
    {"SJIS", CharsetKind::ShiftJis, 0},
    {"x-sjis", CharsetKind::ShiftJis, 0},
    {"Windows-31J", CharsetKind::ShiftJis, 0},
    {"CP932", CharsetKind::ShiftJis, 0},
    {"MS_Kanji", CharsetKind::ShiftJis, 0},
    {"csShiftJIS", CharsetKind::ShiftJis, 0},
    {"EUC-JP", CharsetKind::EucJp, 0},
    {"x-euc-jp", CharsetKind::EucJp, 0},
    {"UTF-8", CharsetKind::CodePage, 65001},
    {"UTF-7", CharsetKind::CodePage, 65000},
    // Not a code page of MultiByteToWideChar: the decoder pairs the bytes.
    {"UTF-16", CharsetKind::Utf16, 0},
    {"UTF-16BE", CharsetKind::Utf16Be, 0},
    {"UTF-16LE", CharsetKind::Utf16Le, 0},
    {"US-ASCII", CharsetKind::CodePage, 20127},
    {"ASCII", CharsetKind::CodePage, 20127},
    {"ANSI_X3.4-1968", CharsetKind::CodePage, 20127},
    {"ISO-8859-1", CharsetKind::CodePage, 28591},
    {"ISO-8859-2", CharsetKind::CodePage, 28592},
    {"ISO-8859-3", CharsetKind::CodePage, 28593},
    {"ISO-8859-4", CharsetKind::CodePage, 28594},
    {"ISO-8859-5", CharsetKind::CodePage, 28595},
    {"ISO-8859-6", CharsetKind::CodePage, 28596},
    {"ISO-8859-7", CharsetKind::CodePage, 28597},
    {"ISO-8859-8", CharsetKind::CodePage, 28598},
    // Hebrew in logical order: the same bytes and characters as ISO-8859-8.
    {"ISO-8859-8-I", CharsetKind::CodePage, 28598},
    {"ISO-8859-9", CharsetKind::CodePage, 28599},
    {"ISO-8859-13", CharsetKind::CodePage, 28603},
    {"ISO-8859-15", CharsetKind::CodePage, 28605},
    // Thai: Windows' code page 874 holds TIS-620 and ISO-8859-11.
    {"TIS-620", CharsetKind::CodePage, 874},
    {"ISO-8859-11", CharsetKind::CodePage, 874},
    {"Windows-874", CharsetKind::CodePage, 874},
    {"Windows-1250", CharsetKind::CodePage, 1250},
    {"Windows-1251", CharsetKind::CodePage, 1251},
    {"Windows-1252", CharsetKind::CodePage, 1252},
    {"Windows-1253", CharsetKind::CodePage, 1253},
    {"Windows-1254", CharsetKind::CodePage, 1254},
    {"Windows-1255", CharsetKind::CodePage, 1255},
    {"Windows-1256", CharsetKind::CodePage, 1256},
    {"Windows-1257", CharsetKind::CodePage, 1257},
    {"Windows-1258", CharsetKind::CodePage, 1258},
    // The same code pages by their number, as some senders write them.
    {"CP874", CharsetKind::CodePage, 874},
    {"CP1250", CharsetKind::CodePage, 1250},
    {"CP1251", CharsetKind::CodePage, 1251},
    {"CP1252", CharsetKind::CodePage, 1252},
    {"CP1253", CharsetKind::CodePage, 1253},
    {"CP1254", CharsetKind::CodePage, 1254},
    {"CP1255", CharsetKind::CodePage, 1255},
    {"CP1256", CharsetKind::CodePage, 1256},
    {"CP1257", CharsetKind::CodePage, 1257},
    {"CP1258", CharsetKind::CodePage, 1258},
    {"KOI8-R", CharsetKind::CodePage, 20866},
    {"KOI8-U", CharsetKind::CodePage, 21866},
    {"GB2312", CharsetKind::CodePage, 936},
    {"GBK", CharsetKind::CodePage, 936},
    {"Big5", CharsetKind::CodePage, 950},
    {"EUC-KR", CharsetKind::CodePage, 949},
    {"KS_C_5601-1987", CharsetKind::CodePage, 949},
};

}  // namespace

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
}

Charset FindCharset(std::string_view name)
{
    for (const CharsetName& entry : kCharsetNames)
        if (EqualIgnoringAsciiCase(entry.name, name)) return {entry.kind, entry.codePage};
    return {CharsetKind::Unknown, 0};
}
