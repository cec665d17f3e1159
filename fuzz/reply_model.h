// reply_model.h -- the reply cleanup's rule written out line by line, for the
// fuzz targets to hold the product's one-scan code against.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace model {

constexpr std::size_t npos = std::string_view::npos;

// The lines of a text, each without its CRLF; a last line without CRLF is a
// line, an empty rest after the last CRLF is none.
inline std::vector<std::string_view> Lines(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find("\r\n");
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end == npos ? text.size() : end + 2);
    }
    return lines;
}

inline std::string_view Trim(std::string_view line)
{
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    return line;
}

// 1 to 8 bytes, no CR, LF, ASCII letter or digit, not only spaces and tabs.
inline bool IsMark(std::string_view mark)
{
    if (mark.empty() || mark.size() > 8) return false;
    bool visible = false;
    for (char c : mark) {
        if (c == '\r' || c == '\n' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
            return false;
        if (c != ' ' && c != '\t') visible = true;
    }
    return visible;
}

// The text without the first quoted copy of the newest block (of blocks,
// newest first) that has one, or the text as it is.
inline std::string Strip(std::string_view text, const std::vector<std::string_view>& blocks)
{
    std::vector<std::string_view> lines = Lines(text);
    std::vector<std::size_t> starts;
    for (std::size_t at = 0, i = 0; i < lines.size(); ++i) {
        starts.push_back(at);
        at += lines[i].size() + 2;
    }
    for (std::string_view block : blocks) {
        const std::vector<std::string_view> shown = Lines(block);
        if (shown.empty() || Trim(shown[0]).empty()) continue;
        const std::string_view first = Trim(shown[0]);
        for (std::size_t k = 0; k < lines.size(); ++k) {
            const std::string_view line = Trim(lines[k]);
            if (line.size() <= first.size() || line.substr(line.size() - first.size()) != first) continue;
            const std::string_view mark = line.substr(0, line.size() - first.size());
            if (!IsMark(mark)) continue;
            bool top = true;
            for (std::size_t e = 0; e < k; ++e) top = top && lines[e].substr(0, mark.size()) != mark;
            if (!top || k + shown.size() > lines.size()) continue;
            bool copy = true;
            for (std::size_t i = 1; i < shown.size(); ++i) {
                const std::string_view want = Trim(shown[i]);
                const std::string expected = want.empty() ? std::string(Trim(mark)) : std::string(mark) + std::string(want);
                copy = copy && Trim(lines[k + i]) == expected;
            }
            if (!copy) continue;
            const std::size_t from = starts[k];
            const std::size_t last = k + shown.size() - 1;
            const std::size_t to = std::min(text.size(), starts[last] + lines[last].size() + 2);
            return std::string(text.substr(0, from)) + std::string(text.substr(to));
        }
    }
    return std::string(text);
}

}  // namespace model
