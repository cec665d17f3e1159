// byte_scan.h -- searches over byte strings that the text paths run on every
// byte of a mail: sixteen bytes at a time with SSE2 where the compiler has it,
// byte by byte otherwise (the same answers either way; the byte loop also
// handles the last few bytes of every search).
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// What the searches below return when they find nothing.
constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);

// The first position in [from, size) whose byte is not an ASCII letter or "-";
// size when every byte there is one.
std::size_t SkipNameCharacters(const char* text, std::size_t from, std::size_t size);

// Counts the CRLFs whose LF lies in [from, size) (its CR may stand at
// from - 1) on top of seen, and stops at the one that brings seen to count
// (at least 1): returns the position right after it, or kNotFound when seen
// stays below count. So a text can be counted piece by piece.
std::size_t FindAfterCrlfs(const char* text, std::size_t from, std::size_t size, std::size_t count,
                           std::size_t& seen);

// The first position p in [from, size - 1) where ": " stands, or kNotFound.
std::size_t FindColonSpace(const char* text, std::size_t from, std::size_t size);

// Bytes a chunk mask covers: one bit each in a 64-bit mask.
constexpr std::size_t kMaskChunkBytes = 64;

// Bit i of maskA is set when chunk[i] is a, of maskB when it is b, for the
// count (at most 64) bytes from chunk. Inline: a caller that walks a text by
// chunks calls it for every 64 bytes.
inline void MaskChunk(const char* chunk, std::size_t count, char a, char b, std::uint64_t& maskA,
                      std::uint64_t& maskB)
{
    maskA = 0;
    maskB = 0;
#if defined(__SSE2__)
    if (count == kMaskChunkBytes) {
        const __m128i byteA = _mm_set1_epi8(a);
        const __m128i byteB = _mm_set1_epi8(b);
        const __m128i* blocks = reinterpret_cast<const __m128i*>(chunk);
        const __m128i b0 = _mm_loadu_si128(blocks);
        const __m128i b1 = _mm_loadu_si128(blocks + 1);
        const __m128i b2 = _mm_loadu_si128(blocks + 2);
        const __m128i b3 = _mm_loadu_si128(blocks + 3);
        const auto bits = [](__m128i bytes, __m128i c, int shift) {
            return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, c))))
                   << shift;
        };
        maskA = bits(b0, byteA, 0) | bits(b1, byteA, 16) | bits(b2, byteA, 32) | bits(b3, byteA, 48);
        maskB = bits(b0, byteB, 0) | bits(b1, byteB, 16) | bits(b2, byteB, 32) | bits(b3, byteB, 48);
        return;
    }
#endif
    for (std::size_t i = 0; i < count; ++i) {
        maskA |= static_cast<std::uint64_t>(chunk[i] == a) << i;
        maskB |= static_cast<std::uint64_t>(chunk[i] == b) << i;
    }
}
