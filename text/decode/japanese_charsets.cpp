// japanese_charsets.cpp -- ISO-2022-JP and EUC-JP into code page 932 by code position.
#include "text/decode/japanese_charsets.h"

namespace {

constexpr unsigned char kEscape = 0x1B;

// What the bytes after a designation stand for. Other94x94 is every
// two-byte set these labels may designate that code page 932 has no
// positions for (JIS X 0212, JIS X 0213 plane 2, GB 2312, KS C 5601): each
// of its characters becomes one "?".
enum class JisSet { Ascii, Katakana, Jis0208, Other94x94 };

bool IsJisByte(unsigned char b)
{
    return b >= 0x21 && b <= 0x7E;
}

bool IsEucByte(unsigned char b)
{
    return b >= 0xA1 && b <= 0xFE;
}

// The Shift_JIS pair of the JIS X 0208 position (row byte j1, cell byte j2),
// both 0x21..0x7E.
void WriteShiftJisPair(unsigned char j1, unsigned char j2, char* out)
{
    const unsigned lead = ((j1 + 1u) >> 1) + (j1 < 0x5F ? 0x70u : 0xB0u);
    unsigned trail;
    if (j1 & 1u)
        trail = j2 + (j2 < 0x60 ? 0x1Fu : 0x20u);
    else
        trail = j2 + 0x7Eu;
    out[0] = static_cast<char>(lead);
    out[1] = static_cast<char>(trail);
}

// The escape sequence at bytes[at] (an ESC), as the ISO-2022-JP family
// writes them. length is 0 for an escape this decoder does not know.
struct Escape {
    std::size_t length;
    bool designates;  // sets the set in force (G0); else a single-shift character
};

// Reads the escape at bytes[at] and sets set when it designates one.
// ISO-2022-JP itself: "ESC ( B", "ESC ( J", "ESC ( I", "ESC $ @", "ESC $ B",
// and JIS X 0212 "ESC $ ( D". JIS X 0213 (ISO-2022-JP-3, -2004): plane 1,
// "ESC $ ( O" and "ESC $ ( Q", by the same code positions as JIS X 0208;
// plane 2, "ESC $ ( P". ISO-2022-JP-2: GB 2312 "ESC $ A", KS C 5601
// "ESC $ ( C", the 96-character sets "ESC . A" and "ESC . F", whose
// characters come one at a time after the single shift "ESC N".
Escape ReadEscape(std::string_view bytes, std::size_t at, JisSet& set)
{
    auto byteAt = [&](std::size_t k) { return at + k < bytes.size() ? bytes[at + k] : '\0'; };
    const char intermediate = byteAt(1);
    const char final = byteAt(2);
    if (intermediate == '(') {
        if (final == 'B' || final == 'J') return set = JisSet::Ascii, Escape{3, true};
        if (final == 'I') return set = JisSet::Katakana, Escape{3, true};
    } else if (intermediate == '$') {
        if (final == '@' || final == 'B') return set = JisSet::Jis0208, Escape{3, true};
        if (final == 'A') return set = JisSet::Other94x94, Escape{3, true};
        if (final == '(') {
            const char plane = byteAt(3);
            if (plane == 'O' || plane == 'Q') return set = JisSet::Jis0208, Escape{4, true};
            if (plane == 'D' || plane == 'P' || plane == 'C') return set = JisSet::Other94x94, Escape{4, true};
        }
    } else if (intermediate == '.') {
        // A 96-character set goes to G2; nothing shows until a single shift.
        if (final == 'A' || final == 'F') return Escape{3, true};
    } else if (intermediate == 'N') {
        // Single shift 2: the next byte is one character of the G2 set.
        if (at + 2 < bytes.size() && static_cast<unsigned char>(bytes[at + 2]) >= 0x20) return Escape{3, false};
    }
    return Escape{0, false};
}

}  // namespace

std::size_t ConvertIso2022JpTo932(std::string_view bytes, char* out)
{
    JisSet set = JisSet::Ascii;
    std::size_t written = 0;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        if (b == kEscape) {
            const Escape escape = ReadEscape(bytes, i, set);
            if (escape.length == 0 || !escape.designates) out[written++] = '?';
            i += escape.length == 0 ? 1 : escape.length;
            continue;
        }
        // Space and the controls keep their place in every set (the decoder
        // turns the controls into spaces afterwards).
        if (b < 0x21) {
            out[written++] = static_cast<char>(b);
            ++i;
            continue;
        }
        if (b >= 0x80) {
            out[written++] = '?';
            ++i;
            continue;
        }
        switch (set) {
        case JisSet::Ascii:
            out[written++] = static_cast<char>(b);
            ++i;
            break;
        case JisSet::Katakana:
            out[written++] = b <= 0x5F ? static_cast<char>(b + 0x80) : '?';
            ++i;
            break;
        case JisSet::Jis0208: {
            // The common case, a run of pairs, in one loop.
            const std::size_t runStart = i;
            while (i + 1 < bytes.size() && IsJisByte(static_cast<unsigned char>(bytes[i])) &&
                   IsJisByte(static_cast<unsigned char>(bytes[i + 1]))) {
                WriteShiftJisPair(static_cast<unsigned char>(bytes[i]), static_cast<unsigned char>(bytes[i + 1]),
                                  out + written);
                written += 2;
                i += 2;
            }
            if (i != runStart) break;
            [[fallthrough]];
        }
        case JisSet::Other94x94:
            if (b == 0x7F || i + 1 >= bytes.size() || !IsJisByte(static_cast<unsigned char>(bytes[i + 1]))) {
                out[written++] = '?';
                ++i;
                break;
            }
            if (set == JisSet::Jis0208) {
                WriteShiftJisPair(b, static_cast<unsigned char>(bytes[i + 1]), out + written);
                written += 2;
            } else {
                out[written++] = '?';
            }
            i += 2;
            break;
        }
    }
    return written;
}

bool KnowsEveryEscape(std::string_view bytes)
{
    JisSet set = JisSet::Ascii;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (static_cast<unsigned char>(bytes[i]) != kEscape) continue;
        const Escape escape = ReadEscape(bytes, i, set);
        if (escape.length == 0) return false;
        i += escape.length - 1;
    }
    return true;
}

std::size_t ConvertEucJpTo932(std::string_view bytes, char* out)
{
    std::size_t written = 0;
    std::size_t i = 0;
    auto byteAt = [&](std::size_t at) { return at < bytes.size() ? static_cast<unsigned char>(bytes[at]) : 0u; };
    while (i < bytes.size()) {
        const unsigned char b = byteAt(i);
        if (b < 0x80) {
            out[written++] = static_cast<char>(b);
            i += 1;
        } else if (b == 0x8E && byteAt(i + 1) >= 0xA1 && byteAt(i + 1) <= 0xDF) {
            out[written++] = static_cast<char>(byteAt(i + 1));
            i += 2;
        } else if (b == 0x8F && IsEucByte(byteAt(i + 1)) && IsEucByte(byteAt(i + 2))) {
            out[written++] = '?';
            i += 3;
        } else if (IsEucByte(b) && IsEucByte(byteAt(i + 1))) {
            WriteShiftJisPair(static_cast<unsigned char>(b - 0x80), static_cast<unsigned char>(byteAt(i + 1) - 0x80),
                              out + written);
            written += 2;
            i += 2;
        } else {
            out[written++] = '?';
            i += 1;
        }
    }
    return written;
}
