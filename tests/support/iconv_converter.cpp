// iconv_converter.cpp -- the header decoder's Unicode steps done by glibc's iconv.
#include "tests/support/iconv_converter.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>

namespace {

// Converts mail text between code pages and UTF-16 with iconv, and gives tests directly converted
// texts to compare against. A code page number is first turned into an iconv name; an unknown
// number ends the conversion with an empty result. The two UTF-16 directions share a static cache
// of open descriptors and one loop that puts a replacement where iconv stops. The two functions
// taking UTF-8 strings bypass both: they open and close their own descriptor and stop at the first
// sequence iconv refuses.
const char* IconvName(int codePage)
{
    struct Name {
        int codePage;
        const char* name;
    };
    static constexpr Name kNames[] = {
        {65001, "UTF-8"},       {65000, "UTF-7"},       {20127, "ASCII"},       {28591, "ISO-8859-1"},
        {28592, "ISO-8859-2"},  {28593, "ISO-8859-3"},  {28594, "ISO-8859-4"},  {28595, "ISO-8859-5"},
        {28596, "ISO-8859-6"},  {28597, "ISO-8859-7"},  {28598, "ISO-8859-8"},  {28599, "ISO-8859-9"},
        {28603, "ISO-8859-13"}, {28605, "ISO-8859-15"}, {874, "CP874"},         {1250, "CP1250"},
        {1251, "CP1251"},       {1252, "CP1252"},       {1253, "CP1253"},       {1254, "CP1254"},
        {1255, "CP1255"},       {1256, "CP1256"},       {1257, "CP1257"},       {1258, "CP1258"},
        {20866, "KOI8-R"},      {21866, "KOI8-U"},      {936, "GBK"},           {950, "BIG5"},
        {949, "CP949"},         {932, "CP932"},         {54936, "GB18030"},
    };
    for (const Name& n : kNames)
        if (n.codePage == codePage) return n.name;
    return nullptr;
}

// A few open descriptors, one per pair of charsets: a header that mixes
// charsets, or a target other than the Japanese words' code page 932,
// switches between pairs per word, and opening one costs far more than the
// conversion (the platform's own conversion opens nothing). The tests are
// single-threaded.
iconv_t OpenCached(const char* to, const char* from)
{
    struct Entry {
        const char* to;
        const char* from;
        iconv_t cd;
    };
    static Entry cache[8] = {};
    static unsigned next = 0;
    for (Entry& e : cache) {
        if (e.to == to && e.from == from) {
            // The last conversion may have ended in a shifted state, as UTF-7 can; this call puts
            // the descriptor back to its initial state.
            iconv(e.cd, nullptr, nullptr, nullptr, nullptr);
            return e.cd;
        }
    }
    // Slots are reused in turn, whatever their last use: a ninth distinct pair takes the slot of
    // the first.
    Entry& e = cache[next++ % 8];
    // A null name marks a slot never filled, and a failed open leaves -1 in it; neither holds a
    // descriptor to close.
    if (e.to != nullptr && e.cd != reinterpret_cast<iconv_t>(-1)) iconv_close(e.cd);
    e.cd = iconv_open(to, from);
    e.to = to;
    e.from = from;
    return e.cd;
}

// Converts in to out; an input sequence iconv cannot take is skipped by
// skip(in) bytes and replaced by replacement. Returns the bytes written, or -1.
template <typename Skip>
long Convert(iconv_t cd, const char* in, std::size_t inLength, char* out, std::size_t outLength,
             const char* replacement, std::size_t replacementLength, Skip skip)
{
    char* inPointer = const_cast<char*>(in);
    char* outPointer = out;
    std::size_t outLeft = outLength;
    while (inLength > 0) {
        // iconv moves the pointers and counts past what it converted, so after an error they stand
        // at the offending sequence and the loop resumes from there.
        if (iconv(cd, &inPointer, &inLength, &outPointer, &outLeft) != static_cast<std::size_t>(-1)) break;
        // Output that does not fit fails as a whole, and the check on outLeft keeps the memcpy
        // below within the buffer. Other errors, a sequence cut off at the end included, are
        // skipped.
        if (errno == E2BIG || outLeft < replacementLength) return -1;
        const std::size_t skipped = skip(inPointer, inLength);
        inPointer += skipped;
        inLength -= skipped;
        std::memcpy(outPointer, replacement, replacementLength);
        outPointer += replacementLength;
        outLeft -= replacementLength;
    }
    return static_cast<long>(outPointer - out);
}

int ToUtf16(int codePage, const char* bytes, int length, char16_t* units, int capacity)
{
    const char* name = IconvName(codePage);
    if (name == nullptr) return 0;
    iconv_t open = OpenCached("UTF-16LE", name);
    if (open == reinterpret_cast<iconv_t>(-1)) return 0;
    static const char kReplacement[] = "\xFD\xFF";  // U+FFFD, little-endian
    const long written = Convert(open, bytes, static_cast<std::size_t>(length), reinterpret_cast<char*>(units),
                                 static_cast<std::size_t>(capacity) * 2, kReplacement, 2,
                                 [](const char*, std::size_t) { return std::size_t{1}; });
    // Convert counts bytes, the caller UTF-16 units. A buffer too small gives 0, as empty input
    // does.
    return written < 0 ? 0 : static_cast<int>(written / 2);
}

int FromUtf16(int codePage, const char16_t* units, int count, char* bytes, int capacity)
{
    const char* name = IconvName(codePage);
    if (name == nullptr) return 0;
    iconv_t open = OpenCached(name, "UTF-16LE");
    if (open == reinterpret_cast<iconv_t>(-1)) return 0;
    // A surrogate pair is one character.
    const auto skip = [](const char* at, std::size_t left) {
        const unsigned unit = static_cast<unsigned char>(at[0]) | static_cast<unsigned char>(at[1]) << 8;
        // The test on left keeps a high surrogate in the last unit from skipping beyond the input.
        return unit >= 0xD800 && unit <= 0xDBFF && left >= 4 ? std::size_t{4} : std::size_t{2};
    };
    const long written = Convert(open, reinterpret_cast<const char*>(units), static_cast<std::size_t>(count) * 2,
                                 bytes, static_cast<std::size_t>(capacity), "?", 1, skip);
    return written < 0 ? 0 : static_cast<int>(written);
}

}  // namespace

const TextConverter IconvTextConverter{ToUtf16, FromUtf16};

std::string Utf8ToCp932(const std::string& utf8, bool& converted)
{
    iconv_t cd = iconv_open("CP932", "UTF-8");
    std::string out(utf8.size() * 2 + 1, '\0');
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    char* outPointer = out.data();
    std::size_t outLeft = out.size();
    converted = cd != reinterpret_cast<iconv_t>(-1) &&
                iconv(cd, &in, &inLeft, &outPointer, &outLeft) != static_cast<std::size_t>(-1);
    if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
    // outLeft is what iconv left unused, so after an error the text converted up to there is
    // returned, and after a failed open an empty string.
    out.resize(out.size() - outLeft);
    return out;
}

std::string Utf8ToCodePage(const std::string& utf8, int codePage, bool& converted)
{
    const char* name = IconvName(codePage);
    converted = false;
    if (name == nullptr) return std::string();
    iconv_t cd = iconv_open(name, "UTF-8");
    // GB18030 needs up to four bytes for a character, and each character has at least one byte in
    // UTF-8.
    std::string out(utf8.size() * 4 + 1, '\0');
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    char* outPointer = out.data();
    std::size_t outLeft = out.size();
    converted = cd != reinterpret_cast<iconv_t>(-1) &&
                iconv(cd, &in, &inLeft, &outPointer, &outLeft) != static_cast<std::size_t>(-1);
    if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
    out.resize(out.size() - outLeft);
    return out;
}
