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

// The position right after the count-th CRLF in text[0, size), or kNotFound
// when it holds fewer. count must be at least 1.
std::size_t FindAfterCrlfs(const char* text, std::size_t size, std::size_t count);

// The first position p in [from, size) that starts a line after a CRLF
// (text[p-2], text[p-1] are CR, LF) and holds "> " and a letter or "-"
// (text[p+2]), or kNotFound. Lets a caller skip the lines that cannot be
// quoted header lines without visiting them one by one.
std::size_t FindQuotedNameLine(const char* text, std::size_t from, std::size_t size);
