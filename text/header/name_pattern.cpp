// name_pattern.cpp -- a chosen name that stands for a family of fields: "X-Spam-*", "List-*", "*".
#include "text/header/name_pattern.h"

#include <cstring>

#include "text/common/ascii_case.h"
#include "text/header/header_lines.h"
#include "text/header/unfold_lines.h"

bool LineIsFieldOfPattern(std::string_view line, std::string_view lead, bool ignoreCase)
{
    if (line.size() <= lead.size() || IsContinuationLine(line)) return false;
    // Most lines differ in their first byte: a byte loop leaves them there.
    for (std::size_t i = 0; i < lead.size(); ++i)
        if (ignoreCase ? LowerAscii(line[i]) != LowerAscii(lead[i]) : line[i] != lead[i]) return false;
    return std::memchr(line.data() + lead.size(), ':', line.size() - lead.size()) != nullptr;
}

std::uint64_t StoredLinesMatchingPattern(std::string_view pattern, bool ignoreCase)
{
    const std::string_view lead = PatternLead(pattern);
    if (!LeadCanBeginFieldName(lead)) return 0;
    // Most lines begin with another byte than the lead: they cost one
    // comparison here (a stored line is never empty).
    const bool anyFirst = lead.empty();
    const char first = anyFirst ? '\0' : ignoreCase ? LowerAscii(lead[0]) : lead[0];
    std::uint64_t matches = 0;
    for (int i = 0; i < HeaderLineTable.count; ++i) {
        const char* bytes = HeaderLineTable.lines[i];
        if (!anyFirst && (ignoreCase ? LowerAscii(bytes[0]) : bytes[0]) != first) continue;
        const std::string_view line(bytes, static_cast<std::size_t>(HeaderLineTable.lengths[i]));
        if (LineIsFieldOfPattern(line, lead, ignoreCase)) matches |= std::uint64_t{1} << i;
    }
    return matches;
}
