// header_lines.cpp -- splitting a mail header into its lines, and matching them
// against chosen field names.
#include "text/header_lines.h"

#include <cstring>

#include "text/text_view.h"

HeaderLineTableData HeaderLineTable{};

int SplitHeaderLines(char* text)
{
    HeaderLineTable.count = 0;
    if (text == nullptr) return 0;
    char* line = text;
    while (HeaderLineTable.count < kMaxHeaderLines) {
        char* end = std::strstr(line, "\r\n");
        if (end != nullptr) *end = '\0';
        if (*line != '\0') HeaderLineTable.lines[HeaderLineTable.count++] = line;
        if (end == nullptr) break;
        line = end + 2;
    }
    return HeaderLineTable.count;
}

bool HeaderLineMatchesName(std::string_view line, std::string_view name)
{
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) return false;
    return name.size() >= colon && HeadOf(name, colon) == HeadOf(line, colon);
}
