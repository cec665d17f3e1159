// header_lines.cpp -- splitting a mail header into its lines, and matching them
// against chosen field names.
#include "text/header_lines.h"

#include <cstring>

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
    // One walk that stops at the colon or at the first difference, so a name
    // costs a few bytes per line however long the line is: the viewer tries
    // every chosen name against every line.
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == ':') return true;
        if (i >= name.size() || name[i] != line[i]) return false;
    }
    return false;
}
