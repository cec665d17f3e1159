// field_views.h -- the views some fields get by their name: one table row per field name, one file per view.
//
// A view changes how the block shows a field of one kind (an address list, a
// date, an authentication result); BuildShownLine finds a line's views here
// and runs them, so that a new kind is one row and one file, never a branch
// in the line builder.
#pragma once

#include <cstddef>
#include <string_view>

#include "text/common/ascii_case.h"
#include "text/date/local_clock.h"
#include "text/decode/encoded_words.h"
#include "text/decode/text_converter.h"
#include "text/views/display_options.h"

// The From fields' addresses, as the Reply-To view keeps them
// (reply_to_view.cpp); ReleaseFromAddresses frees them.
struct FromAddresses;
void ReleaseFromAddresses(FromAddresses* addresses);

// What the views keep from one line of a block to the next: all zero when
// the block starts; ReleaseFieldViewMemory frees what it holds.
struct FieldViewMemory {
    bool nameShowedAuthResults;  // the chosen name being shown has its Authentication-Results line
    bool topAuthResultsFound;
    int topAuthResults;  // the line of the header's first Authentication-Results field
    bool fromRead;       // fromAddresses holds the From fields' addresses (null when memory ran out)
    FromAddresses* fromAddresses;
    char* scratch;  // malloc, for a view that reads a field whole on its own
    std::size_t scratchSize;
};

// The lines after this call are the next chosen name's.
void StartNextChosenName(FieldViewMemory& memory);

void ReleaseFieldViewMemory(FieldViewMemory& memory);

// What a view reads besides the field.
struct FieldViewInput {
    const DisplayOptions* display;
    const LocalClock* clock;
    const std::string_view* lines;  // the header's stored lines, as BuildShownLine takes them
    int count;
    FieldViewMemory* memory;
};

// The line a view shows instead of the one matched; kHiddenLine when it shows
// none for it.
constexpr int kHiddenLine = -1;

struct FieldView {
    bool DisplayOptions::*switchOn;  // the display switch that turns it on
    // Whether the row's name matches the line's field name in any ASCII letter
    // case; otherwise as the chosen names match (ignoreCase).
    bool nameInAnyCase;
    // Whether the field is shown with its continuation lines, unfolded or not.
    bool readsWhole;
    std::size_t noteCapacity;  // the most bytes its note takes
    // Each step below may be null. First, which stored line is shown for the
    // matched lines[index]: index itself, another, or kHiddenLine.
    int (*pickLine)(const FieldViewInput& input, int index);
    // Reads body, the field's stored text after its first ":" (before any
    // decoding, so that what a decoded word turns into cannot change it).
    // Writes the note shown after the body to note (noteCapacity bytes) and
    // returns its length; sets end to where the shown body ends (body.size()
    // for all of it).
    std::size_t (*readBody)(std::string_view body, const FieldViewInput& input, char* note, std::size_t& end);
    // Last, the body as it is shown (decoded with decode) becomes what this
    // writes to out (at most 2 * body.size() + 1 bytes), or only measures
    // when out is null. Returns the length.
    std::size_t (*rewriteBody)(std::string_view body, char* out);
    // With decode, decodes the body (as far as readBody left it) in place of
    // DecodeEncodedWords, into out, which holds
    // DecodedBodyCapacity(body.size(), display->codePage) bytes; returns the
    // length written.
    std::size_t (*decodeBody)(std::string_view body, const FieldViewInput& input, const TextConverter& converter,
                              DecodeScratch scratch, char* out);
};

// The views, each defined in its own file.
extern const FieldView kAddressListView;  // address_list_view.cpp
extern const FieldView kLocalDateView;    // local_date_view.cpp
extern const FieldView kAuthResultsView;  // auth_results_view.cpp
extern const FieldView kReplyToView;      // reply_to_view.cpp
extern const FieldView kAddressWordsView; // address_words_view.cpp

// No field name has more rows than this.
constexpr int kMostViewsOfAField = 3;

struct FieldViews {
    const FieldView* views[kMostViewsOfAField];
    int count;
};

// The views that are on under display for line, by its own field name (the
// text before its first ":"), in table order.
void FindFieldViews(std::string_view line, const DisplayOptions& display, FieldViews& found);

// Whether line's own field name is name, in any ASCII letter case. Inline:
// the views ask it of every line of a header.
inline bool HasFieldName(std::string_view line, std::string_view name)
{
    return line.size() > name.size() && line[name.size()] == ':' &&
           SameIgnoringAsciiCase(line.data(), name.data(), name.size());
}

// The stored field that starts at lines[index] read whole: the line itself,
// or it and its continuation lines joined (as unfold joins them) in
// input.memory's scratch, valid until the next call. Empty when that memory
// could not be had.
std::string_view ReadWholeField(const FieldViewInput& input, int index);
