// byte_scan.h -- searches over byte strings that the text paths run on every
// byte of a mail: sixteen bytes at a time with SSE2 where the compiler has it,
// byte by byte otherwise (the same answers either way; the byte loop also
// handles the last few bytes of every search).
#pragma once

#include <cstddef>
#include <cstdint>

// The vector code is used where the compiler targets SSE2; VARNOOK_NO_SIMD
// turns it off, so that the tests also run the byte loops.
#if defined(__SSE2__) && !defined(VARNOOK_NO_SIMD)
#define VARNOOK_SSE2 1
#include <emmintrin.h>
#else
#define VARNOOK_SSE2 0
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

// Bit i is set when chunk[i] is c, for the 64 bytes from chunk. Inline: a
// caller that walks a text by chunks calls it for every 64 bytes.
inline std::uint64_t MaskChunk(const char* chunk, char c)
{
#if VARNOOK_SSE2
    const __m128i byte = _mm_set1_epi8(c);
    const auto bits = [byte](const char* at, int shift) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, byte))))
               << shift;
    };
    return bits(chunk, 0) | bits(chunk + 16, 16) | bits(chunk + 32, 32) | bits(chunk + 48, 48);
#else
    std::uint64_t mask = 0;
    for (std::size_t i = 0; i < kMaskChunkBytes; ++i) mask |= static_cast<std::uint64_t>(chunk[i] == c) << i;
    return mask;
#endif
}
