// unfold_lines.cpp -- which stored header lines continue a folded field.
#include "text/header/unfold_lines.h"

int CountContinuationLines(const std::string_view* lines, int count, int index)
{
    int next = index + 1;
    while (next < count && IsContinuationLine(lines[next])) ++next;
    return next - index - 1;
}
