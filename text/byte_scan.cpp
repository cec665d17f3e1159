// byte_scan.cpp -- searches over byte strings, sixteen bytes at a time where SSE2 is there.
#include "text/byte_scan.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

bool IsNameCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-';
}

#if defined(__SSE2__)
constexpr std::size_t kBlock = 16;

__m128i LoadBlock(const char* at)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

__m128i BytesEqual(__m128i bytes, char c)
{
    return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c));
}

// 0xFF for every byte that is an ASCII letter or "-". A letter with bit 5 set
// is 'a'..'z'; adding 0x80 - 'a' maps that range, and only it, onto the signed
// bytes -128..-103, which one signed compare picks out.
__m128i NameCharacters(__m128i bytes)
{
    const __m128i folded = _mm_or_si128(bytes, _mm_set1_epi8(0x20));
    const __m128i shifted = _mm_add_epi8(folded, _mm_set1_epi8(static_cast<char>(0x80 - 'a')));
    const __m128i letters = _mm_cmplt_epi8(shifted, _mm_set1_epi8(static_cast<char>(-128 + 26)));
    return _mm_or_si128(letters, BytesEqual(bytes, '-'));
}

int MaskOf(__m128i bytes)
{
    return _mm_movemask_epi8(bytes);
}

int FirstBit(int mask)
{
    return __builtin_ctz(static_cast<unsigned>(mask));
}
#endif

}  // namespace

std::size_t FindEitherByte(const char* text, std::size_t from, std::size_t size, char a, char b)
{
    std::size_t at = from;
#if defined(__SSE2__)
    for (; at + kBlock <= size; at += kBlock) {
        const __m128i bytes = LoadBlock(text + at);
        const int mask = MaskOf(_mm_or_si128(BytesEqual(bytes, a), BytesEqual(bytes, b)));
        if (mask != 0) return at + FirstBit(mask);
    }
#endif
    for (; at < size; ++at)
        if (text[at] == a || text[at] == b) return at;
    return kNotFound;
}

std::size_t SkipNameCharacters(const char* text, std::size_t from, std::size_t size)
{
    std::size_t at = from;
#if defined(__SSE2__)
    for (; at + kBlock <= size; at += kBlock) {
        const int others = ~MaskOf(NameCharacters(LoadBlock(text + at))) & 0xFFFF;
        if (others != 0) return at + FirstBit(others);
    }
#endif
    while (at < size && IsNameCharacter(text[at])) ++at;
    return at;
}

std::size_t FindAfterCrlfs(const char* text, std::size_t size, std::size_t count)
{
    std::size_t seen = 0;
    std::size_t lf = 1;  // every candidate LF has its CR right before it
#if defined(__SSE2__)
    // Per byte lane a counter that subtracts the compare's -1 for every CRLF;
    // 255 blocks fit in a lane, then the lanes are summed. The chunk that holds
    // the count-th CRLF is gone through again byte by byte below.
    constexpr std::size_t kBlocksPerChunk = 255;
    while (lf + kBlock <= size) {
        std::size_t blocks = (size - lf) / kBlock;
        if (blocks > kBlocksPerChunk) blocks = kBlocksPerChunk;
        __m128i counts = _mm_setzero_si128();
        for (std::size_t i = 0; i < blocks; ++i) {
            const char* at = text + lf + i * kBlock;
            const __m128i ends = _mm_and_si128(BytesEqual(LoadBlock(at), '\n'), BytesEqual(LoadBlock(at - 1), '\r'));
            counts = _mm_sub_epi8(counts, ends);
        }
        const __m128i sums = _mm_sad_epu8(counts, _mm_setzero_si128());
        const std::size_t found = static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
                                  static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
        if (seen + found >= count) break;
        seen += found;
        lf += blocks * kBlock;
    }
#endif
    for (; lf < size; ++lf)
        if (text[lf] == '\n' && text[lf - 1] == '\r' && ++seen == count) return lf + 1;
    return kNotFound;
}

std::size_t FindQuotedNameLine(const char* text, std::size_t from, std::size_t size)
{
    std::size_t at = from < 2 ? 2 : from;
#if defined(__SSE2__)
    // Sixteen candidate positions at once: each of the five bytes from two
    // before to two after a position is loaded as its own block.
    for (; at + 2 + kBlock <= size; at += kBlock) {
        const char* p = text + at;
        __m128i hits = _mm_and_si128(BytesEqual(LoadBlock(p - 1), '\n'), BytesEqual(LoadBlock(p), '>'));
        hits = _mm_and_si128(hits, BytesEqual(LoadBlock(p + 1), ' '));
        hits = _mm_and_si128(hits, BytesEqual(LoadBlock(p - 2), '\r'));
        hits = _mm_and_si128(hits, NameCharacters(LoadBlock(p + 2)));
        const int mask = MaskOf(hits);
        if (mask != 0) return at + FirstBit(mask);
    }
#endif
    for (; at + 2 < size; ++at) {
        if (text[at - 2] == '\r' && text[at - 1] == '\n' && text[at] == '>' && text[at + 1] == ' ' &&
            IsNameCharacter(text[at + 2]))
            return at;
    }
    return kNotFound;
}
