// name_case.cpp -- matching a header line against a chosen name regardless of letter case.
#include "text/header/name_case.h"

#include "text/common/ascii_case.h"

bool HeaderLineMatchesNameIgnoringCase(std::string_view line, std::string_view name)
{
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == ':') return true;
        if (i >= name.size() || LowerAscii(name[i]) != LowerAscii(line[i])) return false;
    }
    return false;
}
