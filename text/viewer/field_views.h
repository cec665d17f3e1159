// field_views.h -- the views some fields get by their name: one table row per field name, one file per view.
//
// A view changes how the block shows a field of one kind (an address list, a
// date); BuildShownLine finds a line's views here and runs them, so that a new
// kind is one row and one file, never a branch in the line builder.
#pragma once

#include <cstddef>
#include <string_view>

#include "text/date/local_clock.h"
#include "text/viewer/display_options.h"

// What a view reads besides the field.
struct FieldViewInput {
    const DisplayOptions* display;
    const LocalClock* clock;
};

struct FieldView {
    bool DisplayOptions::*switchOn;  // the display switch that turns it on
    // Whether the row's name matches the line's field name in any ASCII letter
    // case; otherwise as the chosen names match (ignoreCase).
    bool nameInAnyCase;
    // Whether the field is read with its continuation lines, unfolded or not.
    bool readsWhole;
    std::size_t noteCapacity;  // the most bytes its note takes
    // Reads body, the field's stored text after its first ":" (before any
    // decoding, so that what a decoded word turns into cannot change it).
    // Writes the note shown after the body to note (noteCapacity bytes) and
    // returns its length; sets end to where the shown body ends (body.size()
    // for all of it).
    std::size_t (*readBody)(std::string_view body, const FieldViewInput& input, char* note, std::size_t& end);
};

// The views, each defined in its own file.
extern const FieldView kAddressListView;  // address_list_view.cpp
extern const FieldView kLocalDateView;    // local_date_view.cpp

// No field name has more rows than this.
constexpr int kMostViewsOfAField = 2;

struct FieldViews {
    const FieldView* views[kMostViewsOfAField];
    int count;
};

// The views that are on under display for line, by its own field name (the
// text before its first ":"), in table order.
void FindFieldViews(std::string_view line, const DisplayOptions& display, FieldViews& found);
