// auth_results.h -- an Authentication-Results field body shortened to its server name and what each result vouches for.
#pragma once

#include <cstddef>
#include <string_view>

// Writes the short form of body (an Authentication-Results field's text
// after its ":") to out, or only measures it when out is null. The body's
// items are split at the ";" outside comments ((...), nested, a backslash
// taking the next byte as it is) and quoted strings ("...", the same
// backslash rule). The first item, when it holds no "=" outside them, is the
// server name and shows as its first word (a version after it goes); every
// other item reads as "method=result" and "name=value" properties (a value
// runs to the next blank, ";", "(" or ")" outside quoted strings, an "=" in
// it included, and is empty when only blanks and comments stand between its
// "=" and the item's end), and shows as method=result with those of its
// properties that name what the result vouches for (header.from, header.d,
// header.i, smtp.mailfrom or the older smtp.mail, and smtp.helo when it has
// neither of those; names in any ASCII case), in its order, one space apart,
// an empty value as "name=". Comments, reason, action and every other
// property go. An item that does not read so (a word without "=", "none", a
// comment or quoted string left open, a stray ")") shows as it stands,
// without the blanks around it; an item of only blanks and comments goes.
// The shown items follow one space and are joined by "; "; a body without
// any shows as nothing.
// Returns the length written, at most 2 * body.size() + 1. Linear in
// body.size(), without recursion.
std::size_t ShortenAuthenticationResults(std::string_view body, char* out);
