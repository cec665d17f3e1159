// picker_names.h -- the field names the settings dialog offers from the current mail.
#pragma once

#include <string_view>

#include "text/header/whole_header.h"

// The picker holds no more names than this, so a header of thousands of
// lines still gives a list a user can read.
constexpr int kMaxPickerNames = 1000;

using OfferName = void (*)(void* context, std::string_view name);

// Offers, in header order, the field name (the text before the first ":")
// of each of whole's first 64 lines that holds one, repeats included, as the
// picker always did; then that of each later line whose name it has not
// offered yet (compared byte for byte). A continuation line is left out when
// skipContinuations is set. Stops at kMaxPickerNames names. Each name is a
// view into its line, ending right before the line's ":". Without memory to
// remember the names offered, only the first 64 lines are offered. Returns
// the number of names offered.
int OfferPickerNames(const WholeHeaderLines& whole, bool skipContinuations, OfferName offer, void* context);
