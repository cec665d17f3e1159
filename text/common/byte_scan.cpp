// byte_scan.cpp -- searches over byte strings, sixteen bytes at a time where SSE2 is there.
#include "text/common/byte_scan.h"


namespace {

bool IsNameCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-';
}

#if VARNOOK_SSE2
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

std::size_t SkipNameCharacters(const char* text, std::size_t from, std::size_t size)
{
    std::size_t at = from;
#if VARNOOK_SSE2
    for (; at + kBlock <= size; at += kBlock) {
        const int others = ~MaskOf(NameCharacters(LoadBlock(text + at))) & 0xFFFF;
        if (others != 0) return at + FirstBit(others);
    }
#endif
    while (at < size && IsNameCharacter(text[at])) ++at;
    return at;
}

std::size_t FindAfterCrlfs(const char* text, std::size_t from, std::size_t size, std::size_t count,
                           std::size_t& seen)
{
    std::size_t lf = from < 1 ? 1 : from;  // every LF counted has its CR right before it
#if VARNOOK_SSE2
    // Per byte lane a counter that subtracts the compare's -1 for every CRLF,
    // four blocks a step; 63 steps fit in a lane, then the lanes are summed.
    // The chunk that holds the count-th CRLF is gone through again byte by
    // byte below.
    constexpr std::size_t kStep = 4 * kBlock;
    constexpr std::size_t kStepsPerChunk = 63;
    while (lf + kStep <= size) {
        std::size_t steps = (size - lf) / kStep;
        if (steps > kStepsPerChunk) steps = kStepsPerChunk;
        __m128i counts = _mm_setzero_si128();
        for (const char* at = text + lf; at != text + lf + steps * kStep; at += kStep) {
            const __m128i e0 = _mm_and_si128(BytesEqual(LoadBlock(at), '\n'), BytesEqual(LoadBlock(at - 1), '\r'));
            const __m128i e1 = _mm_and_si128(BytesEqual(LoadBlock(at + 16), '\n'), BytesEqual(LoadBlock(at + 15), '\r'));
            const __m128i e2 = _mm_and_si128(BytesEqual(LoadBlock(at + 32), '\n'), BytesEqual(LoadBlock(at + 31), '\r'));
            const __m128i e3 = _mm_and_si128(BytesEqual(LoadBlock(at + 48), '\n'), BytesEqual(LoadBlock(at + 47), '\r'));
            counts = _mm_sub_epi8(counts, _mm_add_epi8(_mm_add_epi8(e0, e1), _mm_add_epi8(e2, e3)));
        }
        const __m128i sums = _mm_sad_epu8(counts, _mm_setzero_si128());
        const std::size_t found = static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
                                  static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
        if (seen + found >= count) break;
        seen += found;
        lf += steps * kStep;
    }
#endif
    for (; lf < size; ++lf)
        if (text[lf] == '\n' && text[lf - 1] == '\r' && ++seen == count) return lf + 1;
    return kNotFound;
}

std::size_t FindColonSpace(const char* text, std::size_t from, std::size_t size)
{
    std::size_t at = from;
#if VARNOOK_SSE2
    // Colons are rare in a reply's text: the vector search looks for ":" alone,
    // four blocks a step, and the space after a colon found is checked here.
    while (at + 4 * kBlock < size) {
        const char* p = text + at;
        const __m128i c0 = BytesEqual(LoadBlock(p), ':');
        const __m128i c1 = BytesEqual(LoadBlock(p + 16), ':');
        const __m128i c2 = BytesEqual(LoadBlock(p + 32), ':');
        const __m128i c3 = BytesEqual(LoadBlock(p + 48), ':');
        if (MaskOf(_mm_or_si128(_mm_or_si128(c0, c1), _mm_or_si128(c2, c3))) == 0) {
            at += 4 * kBlock;
            continue;
        }
        for (const std::size_t end = at + 4 * kBlock; at < end; ++at)
            if (text[at] == ':' && text[at + 1] == ' ') return at;
    }
#endif
    for (; at + 1 < size; ++at)
        if (text[at] == ':' && text[at + 1] == ' ') return at;
    return kNotFound;
}
