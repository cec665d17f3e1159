// name_case.h -- matching a header line against a chosen name regardless of letter case.
#pragma once

#include <string_view>

// The field-name index's rule (the line holds ":" and the name begins with
// the line's whole text before it) with ASCII letters compared regardless of
// case; every other byte still compares as it is.
bool HeaderLineMatchesNameIgnoringCase(std::string_view line, std::string_view name);
