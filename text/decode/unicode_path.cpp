// unicode_path.cpp -- charsets that reach the client's code page through Unicode.
#include "text/decode/unicode_path.h"

#include <climits>

#include "text/common/text_view.h"

namespace {

struct CodePage932Character {
    char16_t unit;
    char16_t fullWidth;  // the form code page 932's own table gives the same pair
    unsigned char lead;
    unsigned char trail;
};

// Code page 932 maps these positions to the full-width forms, so text from a
// Unicode sender that uses the JIS mapping comes out as "?" without them.
// Other code pages may hold either form, so there each stands in for the
// other where the code page lacks one.
constexpr CodePage932Character kUnicodeOnlyForms[] = {
    {0x301C, 0xFF5E, 0x81, 0x60},  // WAVE DASH
    {0x2016, 0x2225, 0x81, 0x61},  // DOUBLE VERTICAL LINE
    {0x2212, 0xFF0D, 0x81, 0x7C},  // MINUS SIGN
    {0x00A2, 0xFFE0, 0x81, 0x91},  // CENT SIGN
    {0x00A3, 0xFFE1, 0x81, 0x92},  // POUND SIGN
    {0x00AC, 0xFFE2, 0x81, 0xCA},  // NOT SIGN
    {0x2014, 0x2015, 0x81, 0x5C},  // EM DASH
};

const CodePage932Character* FindUnicodeOnlyForm(char16_t unit)
{
    for (const CodePage932Character& c : kUnicodeOnlyForms)
        if (c.unit == unit) return &c;
    return nullptr;
}

// The other form of unit, or 0 when unit has none.
char16_t FindOtherForm(char16_t unit)
{
    for (const CodePage932Character& c : kUnicodeOnlyForms) {
        if (c.unit == unit) return c.fullWidth;
        if (c.fullWidth == unit) return c.unit;
    }
    return 0;
}

int ClampToInt(std::size_t n)
{
    return n > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(n);
}

// Hands units[0, count) to the platform, with room for the most bytes
// target can make of them. Returns the bytes written, or 0 when the platform
// refuses them (whatever it left in out is no text).
std::size_t TryEncodeRun(const char16_t* units, std::size_t count, int target, const TextConverter& converter,
                         char* out)
{
    const int capacity = ClampToInt(MostBytesPerUnit(target) * count);
    const int written = converter.FromUtf16(target, units, ClampToInt(count), out, capacity);
    if (written <= 0) return 0;
    return static_cast<std::size_t>(written < capacity ? written : capacity);
}

std::size_t EncodeRun(const char16_t* units, std::size_t count, int target, const TextConverter& converter, char* out)
{
    if (count == 0) return 0;
    const std::size_t written = TryEncodeRun(units, count, target, converter, out);
    if (written == 0) {
        out[0] = '?';
        return 1;
    }
    return written;
}

// One character that has two forms, in the form target holds: the form as
// sent when target has it, else the other one, else "?".
std::size_t EncodeEitherForm(char16_t unit, int target, const TextConverter& converter, char* out)
{
    const auto isMissing = [&](std::size_t written) { return written == 0 || (written == 1 && out[0] == '?'); };
    std::size_t written = TryEncodeRun(&unit, 1, target, converter, out);
    if (!isMissing(written)) return written;
    const char16_t other = FindOtherForm(unit);
    written = TryEncodeRun(&other, 1, target, converter, out);
    if (!isMissing(written)) return written;
    out[0] = '?';
    return 1;
}

// Characters without width or glyph: inside a word (a joiner between every
// letter of a spoofed name) they would each show as "?".
bool IsZeroWidth(char16_t unit)
{
    return unit == 0x200B || unit == 0x200C || unit == 0x200D || unit == 0x2060 || unit == 0xFEFF;
}

// UTF-16 into code page 932 with the Unicode-only forms mapped here and the
// zero-width characters dropped.
std::size_t EncodeUnitsTo932(const char16_t* units, std::size_t count, const TextConverter& converter, char* out)
{
    std::size_t written = 0;
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // Both kinds lie above U+00A1: most text passes this one test.
        if (units[i] < 0xA2) continue;
        const bool zeroWidth = IsZeroWidth(units[i]);
        const CodePage932Character* form = zeroWidth ? nullptr : FindUnicodeOnlyForm(units[i]);
        if (!zeroWidth && form == nullptr) continue;
        written += EncodeRun(units + runStart, i - runStart, kCodePage932, converter, out + written);
        if (form != nullptr) {
            out[written++] = static_cast<char>(form->lead);
            out[written++] = static_cast<char>(form->trail);
        }
        runStart = i + 1;
    }
    return written + EncodeRun(units + runStart, count - runStart, kCodePage932, converter, out + written);
}

// UTF-16 into any other code page, the characters of two forms in the one
// target has and the zero-width characters dropped.
std::size_t EncodeUnitsToOther(const char16_t* units, std::size_t count, int target, const TextConverter& converter,
                               char* out)
{
    std::size_t written = 0;
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (units[i] < 0xA2) continue;
        const bool zeroWidth = IsZeroWidth(units[i]);
        if (!zeroWidth && FindOtherForm(units[i]) == 0) continue;
        written += EncodeRun(units + runStart, i - runStart, target, converter, out + written);
        if (!zeroWidth) written += EncodeEitherForm(units[i], target, converter, out + written);
        runStart = i + 1;
    }
    return written + EncodeRun(units + runStart, count - runStart, target, converter, out + written);
}

std::size_t EncodeUnits(const char16_t* units, std::size_t count, int target, const TextConverter& converter,
                        char* out)
{
    return target == kCodePage932 ? EncodeUnitsTo932(units, count, converter, out)
                                  : EncodeUnitsToOther(units, count, target, converter, out);
}

// bytes[0, length) in codePage, through the platform, into out.
std::size_t ConvertRun(int codePage, int target, const char* bytes, std::size_t length,
                       const TextConverter& converter, char16_t* units, char* out)
{
    if (length == 0) return 0;
    const int capacity = ClampToInt(length);
    const int count = converter.ToUtf16(codePage, bytes, capacity, units, capacity);
    if (count <= 0) {
        out[0] = '?';
        return 1;
    }
    return EncodeUnits(units, static_cast<std::size_t>(count < capacity ? count : capacity), target, converter, out);
}

std::size_t ConvertUtf8(std::string_view bytes, int target, const TextConverter& converter, char16_t* units, char* out)
{
    std::size_t written = 0;
    std::size_t validStart = 0;
    std::size_t i = 0;
    while (i < bytes.size()) {
        std::size_t bad;
        const std::size_t length = MeasureUtf8Sequence(bytes, i, bad);
        if (length != 0) {
            i += length;
            continue;
        }
        written += ConvertRun(kUtf8CodePage, target, bytes.data() + validStart, i - validStart, converter, units,
                              out + written);
        out[written++] = '?';
        i += bad;
        validStart = i;
    }
    return written + ConvertRun(kUtf8CodePage, target, bytes.data() + validStart, i - validStart, converter, units,
                                out + written);
}

// The byte order of UTF-16 without a mark, guessed from its ASCII-range
// characters, whose high byte is zero: it stands first in a big-endian unit,
// second in a little-endian one. RFC 2781 reads such text as big-endian, but
// mailers that write no mark write little-endian too, Windows' own order;
// big-endian stays where the zeros do not tell.
ByteOrder GuessUnmarkedByteOrder(std::string_view bytes)
{
    std::size_t bigEndian = 0;
    std::size_t littleEndian = 0;
    for (std::size_t at = 0; at + 2 <= bytes.size(); at += 2) {
        const unsigned char first = static_cast<unsigned char>(bytes[at]);
        const unsigned char second = static_cast<unsigned char>(bytes[at + 1]);
        if (first == 0 && second != 0 && second < 0x80) ++bigEndian;
        else if (second == 0 && first != 0 && first < 0x80) ++littleEndian;
    }
    return littleEndian > bigEndian ? ByteOrder::LittleEndian : ByteOrder::BigEndian;
}

}  // namespace

std::size_t ConvertUtf16(std::string_view bytes, ByteOrder order, int target, const TextConverter& converter,
                         char16_t* units, char* out)
{
    std::size_t at = 0;
    if (order == ByteOrder::ByMark) {
        const std::string_view mark = HeadOf(bytes, 2);
        if (mark == "\xFF\xFE" || mark == "\xFE\xFF") {
            order = mark == "\xFF\xFE" ? ByteOrder::LittleEndian : ByteOrder::BigEndian;
            at = 2;
        } else {
            order = GuessUnmarkedByteOrder(bytes);
        }
    }
    const int high = order == ByteOrder::BigEndian ? 0 : 1;
    std::size_t count = 0;
    for (; at + 2 <= bytes.size(); at += 2) {
        units[count++] = static_cast<char16_t>(static_cast<unsigned char>(bytes[at + high]) << 8 |
                                               static_cast<unsigned char>(bytes[at + 1 - high]));
    }
    std::size_t written = EncodeUnits(units, count, target, converter, out);
    // A byte left over is half a unit.
    if (at < bytes.size()) out[written++] = '?';
    return written;
}

std::size_t ConvertThroughUnicode(int codePage, int target, std::string_view bytes, const TextConverter& converter,
                                  char16_t* units, char* out)
{
    if (codePage == kUtf8CodePage) return ConvertUtf8(bytes, target, converter, units, out);
    return ConvertRun(codePage, target, bytes.data(), bytes.size(), converter, units, out);
}
