// name_case.cpp -- matching a header line against a chosen name regardless of letter case.
#include "text/viewer/name_case.h"

namespace {

constexpr char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

bool HeaderLineMatchesNameIgnoringCase(std::string_view line, std::string_view name)
{
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == ':') return true;
        if (i >= name.size() || LowerAscii(name[i]) != LowerAscii(line[i])) return false;
    }
    return false;
}
