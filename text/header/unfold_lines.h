// unfold_lines.h -- which stored header lines continue a folded field.
#pragma once

#include <string_view>

// A stored line that begins with a space or a tab continues the line before it.
constexpr bool IsContinuationLine(std::string_view line)
{
    return !line.empty() && (line[0] == ' ' || line[0] == '\t');
}

// The number of continuation lines that follow lines[index] among the count
// stored ones (a field cut by the 64-line limit keeps the ones stored).
int CountContinuationLines(const std::string_view* lines, int count, int index);
