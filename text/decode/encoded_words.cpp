// encoded_words.cpp -- decoding the MIME encoded words of a field body into the client's code page.
#include "text/decode/encoded_words.h"

#include <cstdint>
#include <cstring>

#include "text/decode/charset_names.h"
#include "text/decode/control_bytes.h"
#include "text/decode/japanese_charsets.h"
#include "text/decode/raw_text.h"
#include "text/decode/unicode_path.h"

namespace {

struct EncodedWord {
    std::size_t start;        // of its "=?"
    std::size_t end;          // just past its "?="
    std::string_view charset; // without "*language"
    char encoding;            // 'B' or 'Q', upper case
    std::string_view text;
};

bool IsControl(unsigned char c)
{
    return c < 0x20 || c == 0x7F;
}

// No space and no control (the caller has cut the name at its "?").
bool IsAllCharsetBytes(std::string_view name)
{
    unsigned outside = 0;
    for (char c : name) outside |= c == ' ' || IsControl(static_cast<unsigned char>(c));
    return outside == 0;
}

// Bytes from lowest (0x21, or 0x20 where a space may stand) on, but DEL (the
// caller has cut the text at its "?"). Bytes from 0x80 are let in: some
// senders put their charset's bytes into a word as they are. Eight bytes at
// a time: this check reads every byte of every word.
bool IsAllWordText(std::string_view text, unsigned char lowest)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    constexpr std::uint64_t kHighBits = 0x8080808080808080u;
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t x;
        std::memcpy(&x, text.data() + i, sizeof x);
        // A byte below lowest, or a DEL, sets its high bit here (a borrow
        // only ever follows a byte already found).
        const std::uint64_t below = (x - kOnes * lowest) & ~x & kHighBits;
        const std::uint64_t notDel = x ^ (kOnes * 0x7F);
        const std::uint64_t del = (notDel - kOnes) & ~notDel & kHighBits;
        if ((below | del) != 0) return false;
    }
    for (; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < lowest || c == 0x7F) return false;
    }
    return true;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool IsAllBlank(std::string_view text)
{
    for (char c : text)
        if (!IsBlank(c)) return false;
    return true;
}

// Reads the word whose "=?" stands at body[at]. False when the bytes there do
// not have the form of an encoded word.
bool ReadEncodedWord(std::string_view body, std::size_t at, EncodedWord& word)
{
    std::size_t i = at + 2;
    const std::size_t charsetStart = i;
    const void* charsetEnd = std::memchr(body.data() + i, '?', body.size() - i);
    if (charsetEnd == nullptr) return false;
    i = static_cast<std::size_t>(static_cast<const char*>(charsetEnd) - body.data());
    std::string_view charset(body.data() + charsetStart, i - charsetStart);
    if (charset.empty() || !IsAllCharsetBytes(charset)) return false;
    const std::size_t star = charset.find('*');
    if (star == 0) return false;
    if (star != std::string_view::npos) charset = std::string_view(charset.data(), star);
    ++i;
    if (i + 1 >= body.size() || body[i + 1] != '?') return false;
    const char encoding = body[i];
    if (encoding != 'B' && encoding != 'b' && encoding != 'Q' && encoding != 'q') return false;
    i += 2;
    // The text runs to the next "?" and holds no control. Q text may hold
    // spaces, each standing for itself, as widely used clients write and
    // read it; in B text a space ends the word's form.
    const std::size_t textStart = i;
    const void* question = std::memchr(body.data() + i, '?', body.size() - i);
    if (question == nullptr) return false;
    i = static_cast<std::size_t>(static_cast<const char*>(question) - body.data());
    const bool isQ = encoding == 'Q' || encoding == 'q';
    if (!IsAllWordText(std::string_view(body.data() + textStart, i - textStart), isQ ? 0x20 : 0x21)) return false;
    if (i + 1 >= body.size() || body[i + 1] != '=') return false;
    word.start = at;
    word.end = i + 2;
    word.charset = charset;
    word.encoding = encoding == 'b' || encoding == 'B' ? 'B' : 'Q';
    word.text = std::string_view(body.data() + textStart, i - textStart);
    return true;
}

// Base64 digit values by byte; -1 for a byte that is not a digit. A table,
// since decoding is most of the decoder's time on a Japanese header.
struct Base64Table {
    signed char values[256];
};

constexpr Base64Table MakeBase64Table()
{
    Base64Table table{};
    for (int i = 0; i < 256; ++i) table.values[i] = -1;
    const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < 64; ++i) table.values[static_cast<unsigned char>(digits[i])] = static_cast<signed char>(i);
    return table;
}

constexpr Base64Table kBase64 = MakeBase64Table();

// Base64 with optional padding; "=" past the padding, as some senders write
// it, counts as padding too. Returns the bytes written to out, or -1 for a
// malformed text (a byte from 0x80 among them: it is no digit).
long DecodeB(std::string_view text, char* out)
{
    std::size_t length = text.size();
    while (length > 0 && text[length - 1] == '=') --length;
    if (length % 4 == 1) return -1;
    const unsigned char* digits = reinterpret_cast<const unsigned char*>(text.data());
    long written = 0;
    std::size_t i = 0;
    for (; i + 4 <= length; i += 4) {
        const int a = kBase64.values[digits[i]];
        const int b = kBase64.values[digits[i + 1]];
        const int c = kBase64.values[digits[i + 2]];
        const int d = kBase64.values[digits[i + 3]];
        if ((a | b | c | d) < 0) return -1;
        const unsigned group = static_cast<unsigned>(a) << 18 | static_cast<unsigned>(b) << 12 |
                               static_cast<unsigned>(c) << 6 | static_cast<unsigned>(d);
        out[written++] = static_cast<char>(group >> 16);
        out[written++] = static_cast<char>((group >> 8) & 0xFFu);
        out[written++] = static_cast<char>(group & 0xFFu);
    }
    // Two or three digits left give one or two bytes; their spare bits are dropped.
    if (i < length) {
        const int a = kBase64.values[digits[i]];
        const int b = kBase64.values[digits[i + 1]];
        const int c = i + 2 < length ? kBase64.values[digits[i + 2]] : 0;
        if ((a | b | c) < 0) return -1;
        const unsigned group = static_cast<unsigned>(a) << 18 | static_cast<unsigned>(b) << 12 |
                               static_cast<unsigned>(c) << 6;
        out[written++] = static_cast<char>(group >> 16);
        if (i + 2 < length) out[written++] = static_cast<char>((group >> 8) & 0xFFu);
    }
    return written;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// "_" is a space, "=XX" a byte, any other byte itself (one from 0x80 too: a
// byte of the word's charset). Returns the bytes
// written to out, or -1 for an "=" without two hex digits.
long DecodeQ(std::string_view text, char* out)
{
    long written = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '_') {
            out[written++] = ' ';
        } else if (text[i] == '=') {
            const int high = i + 1 < text.size() ? HexValue(text[i + 1]) : -1;
            const int low = i + 2 < text.size() ? HexValue(text[i + 2]) : -1;
            if (high < 0 || low < 0) return -1;
            out[written++] = static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            out[written++] = text[i];
        }
    }
    return written;
}

// Finds, from body[from] on, the next word that decodes: a known charset and
// a well-formed text. Its bytes go to out. Returns false when there is none.
bool FindDecodableWord(std::string_view body, std::size_t from, char* out, EncodedWord& word, Charset& charset,
                       std::size_t& decodedLength)
{
    std::size_t at = from;
    while (at + 1 < body.size()) {
        const void* found = std::memchr(body.data() + at, '=', body.size() - at - 1);
        if (found == nullptr) return false;
        at = static_cast<std::size_t>(static_cast<const char*>(found) - body.data());
        if (body[at + 1] != '?' || !ReadEncodedWord(body, at, word)) {
            ++at;
            continue;
        }
        charset = FindCharset(word.charset);
        const long length = charset.kind == CharsetKind::Unknown ? -1
                            : word.encoding == 'B'               ? DecodeB(word.text, out)
                                                                 : DecodeQ(word.text, out);
        if (length >= 0) {
            decodedLength = static_cast<std::size_t>(length);
            return true;
        }
        // A word that cannot be decoded stays as written, all of it.
        at = word.end;
    }
    return false;
}

// The Japanese charsets are converted by code position into code page 932,
// which keeps every character of its NEC and IBM rows; any other target
// gets that text through code page 932's own table, so that those rows come
// out as the same characters wherever the target has them.
std::size_t ConvertDecodedBytes(const Charset& charset, std::string_view bytes, int target,
                                const TextConverter& converter, char16_t* units, char* out)
{
    std::size_t written = 0;
    const auto from932 = [&](std::size_t length) {
        return target == kCodePage932
                   ? length
                   : ConvertThroughUnicode(kCodePage932, target, std::string_view(out, length), converter, units, out);
    };
    switch (charset.kind) {
    case CharsetKind::Iso2022Jp: written = from932(ConvertIso2022JpTo932(bytes, out)); break;
    case CharsetKind::EucJp: written = from932(ConvertEucJpTo932(bytes, out)); break;
    case CharsetKind::ShiftJis:
        if (target != kCodePage932) {
            written = ConvertThroughUnicode(kCodePage932, target, bytes, converter, units, out);
            break;
        }
        if (!bytes.empty()) std::memcpy(out, bytes.data(), bytes.size());
        written = bytes.size();
        break;
    case CharsetKind::CodePage:
        written = ConvertThroughUnicode(charset.codePage, target, bytes, converter, units, out);
        break;
    case CharsetKind::Utf16: written = ConvertUtf16(bytes, ByteOrder::ByMark, target, converter, units, out); break;
    case CharsetKind::Utf16Be:
        written = ConvertUtf16(bytes, ByteOrder::BigEndian, target, converter, units, out);
        break;
    case CharsetKind::Utf16Le:
        written = ConvertUtf16(bytes, ByteOrder::LittleEndian, target, converter, units, out);
        break;
    case CharsetKind::Unknown: break;
    }
    NeutraliseControls(out, written);
    return written;
}

}  // namespace

std::size_t DecodeEncodedWords(std::string_view body, int codePage, const TextConverter& converter,
                               DecodeScratch scratch, char* out)
{
    return DecodeFieldPart(body, converter, scratch, out,
                           FieldPartDecoding{codePage, ChooseRawReading(body, codePage), nullptr, nullptr});
}

std::size_t EncodedWordEnd(std::string_view body, std::size_t at)
{
    EncodedWord word;
    if (at + 1 >= body.size() || body[at] != '=' || body[at + 1] != '?' || !ReadEncodedWord(body, at, word)) return 0;
    return word.end;
}

std::size_t DecodeFieldPart(std::string_view body, const TextConverter& converter, DecodeScratch scratch, char* out,
                            const FieldPartDecoding& how)
{
    std::size_t written = 0;
    // The bytes outside the words, read one way for the whole body.
    const int codePage = how.codePage;
    const RawReading reading = how.reading;
    auto copy = [&](std::string_view bytes) {
        if (reading != RawReading::AsStored) {
            written += ConvertRawStretch(reading, bytes, codePage, converter, scratch.units, out + written);
        } else if (!bytes.empty()) {
            std::memcpy(out + written, bytes.data(), bytes.size());
            written += bytes.size();
        }
    };
    // The open run: words of one charset whose decoded bytes wait in
    // scratch.bytes[0, runLength) for one conversion.
    bool runOpen = false;
    std::string_view runName;
    Charset runCharset{CharsetKind::Unknown, 0};
    std::size_t runLength = 0;
    std::size_t runEnd = 0;
    auto closeRun = [&] {
        if (!runOpen) return;
        const std::size_t converted = ConvertDecodedBytes(runCharset, std::string_view(scratch.bytes, runLength),
                                                          codePage, converter, scratch.units, out + written);
        written += how.tookRun == nullptr ? converted : how.tookRun(out + written, converted, runEnd, how.context);
        runOpen = false;
    };

    std::size_t position = 0;
    EncodedWord word;
    Charset charset;
    std::size_t decodedLength;
    while (FindDecodableWord(body, position, scratch.bytes + (runOpen ? runLength : 0), word, charset,
                             decodedLength)) {
        const std::string_view gap(body.data() + position, word.start - position);
        const bool onlyBlankBetween = runOpen && IsAllBlank(gap);
        // Shift_JIS words, copied as they are on code page 932, have always
        // joined there whatever their label; on another target they must
        // join too, so that a pair split between "x-sjis" and "Shift_JIS"
        // words still converts whole.
        const bool sameCharset =
            EqualIgnoringAsciiCase(word.charset, runName) ||
            (charset.kind == CharsetKind::ShiftJis && runCharset.kind == CharsetKind::ShiftJis);
        if (onlyBlankBetween && sameCharset) {
            runLength += decodedLength;
        } else {
            const std::size_t wordBytes = runOpen ? runLength : 0;
            closeRun();
            if (!onlyBlankBetween) copy(gap);
            if (wordBytes != 0 && decodedLength != 0)
                std::memmove(scratch.bytes, scratch.bytes + wordBytes, decodedLength);
            runOpen = true;
            runName = word.charset;
            runCharset = charset;
            runLength = decodedLength;
        }
        position = word.end;
        runEnd = word.end;
    }
    closeRun();
    copy(std::string_view(body.data() + position, body.size() - position));
    return written;
}
