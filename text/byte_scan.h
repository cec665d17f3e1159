// byte_scan.h -- searches over byte strings that the text paths run on every
// byte of a mail: sixteen bytes at a time with SSE2 where the compiler has it,
// byte by byte otherwise (the same answers either way; the byte loop also
// handles the last few bytes of every search).
#pragma once

#include <cstddef>

// What the searches below return when they find nothing.
constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);

// The first position in [from, size) whose byte is a or b, or kNotFound.
std::size_t FindEitherByte(const char* text, std::size_t from, std::size_t size, char a, char b);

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
