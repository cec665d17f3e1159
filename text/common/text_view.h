// text_view.h -- slicing byte strings without the throwing members of
// std::string_view (substr, compare), whose out-of-range paths would pull the
// C++ exception machinery into the DLL.
#pragma once

#include <string_view>

// The bytes of text from pos on; empty when pos is past the end.
constexpr std::string_view TailFrom(std::string_view text, std::size_t pos)
{
    return pos < text.size() ? std::string_view(text.data() + pos, text.size() - pos) : std::string_view();
}

// At most the first count bytes of text.
constexpr std::string_view HeadOf(std::string_view text, std::size_t count)
{
    return std::string_view(text.data(), count < text.size() ? count : text.size());
}

constexpr bool StartsWith(std::string_view text, std::string_view prefix)
{
    return HeadOf(text, prefix.size()) == prefix;
}
