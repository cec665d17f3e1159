// shown_line.h -- the text the viewer block shows for one matched header line.
#pragma once

#include <cstddef>
#include <string_view>

#include "text/date/local_clock.h"
#include "text/decode/text_converter.h"
#include "text/viewer/display_options.h"

// Heap room (malloc) reused from line to line; ReleaseShownLineRoom frees it.
struct ShownLineRoom {
    char* memory;
    std::size_t size;
};

void ReleaseShownLineRoom(ShownLineRoom& room);

// Sets shown to what the block shows for lines[index] under display: the line
// itself; with unfold, followed by its continuation lines (CRLF removed,
// leading white space kept); with decode, its field body (the text after the
// first ":") with its encoded words decoded; and as the views of its own field
// name say (field_views.h), which read the body as stored: with localDate, a
// Date field gets the sent time in the reader's own time after it (by clock);
// with shortLists, an address field is read whole (joined as unfold joins it)
// and, past ShownAddressCount(listLength) addresses, cut after them with the
// count of the rest. shown points into lines or into room and stays valid
// until the next call with room. The shown text is at most twice as long as
// the stored text it comes from, plus the views' note capacities. Returns 0,
// or -1 when the room could not be had.
int BuildShownLine(const std::string_view* lines, int count, int index, const DisplayOptions& display,
                   const TextConverter& converter, const LocalClock& clock, ShownLineRoom& room,
                   std::string_view& shown);
