// shown_line.h -- the text the viewer block shows for one matched header line.
#pragma once

#include <cstddef>
#include <string_view>

#include "text/date/local_clock.h"
#include "text/decode/text_converter.h"
#include "text/views/display_options.h"
#include "text/views/field_views.h"

// Heap room (malloc) reused from line to line of one block, with what the
// views keep between them; all zero to start, ReleaseShownLineRoom frees it.
struct ShownLineRoom {
    char* memory;
    std::size_t size;
    FieldViewMemory views;
};

void ReleaseShownLineRoom(ShownLineRoom& room);

// The lines built after this call are the next chosen name's.
void StartNextNameInRoom(ShownLineRoom& room);

// Sets shown to what the block shows for lines[index] (one of the count
// stored lines of the header) under display: the line itself; with unfold,
// followed by its continuation lines (CRLF removed, leading white space
// kept); with decode, its field body (the text after the first ":") with its
// encoded words decoded; and as the views of its own field name say
// (field_views.h, one file each): with localDate, a Date field gets the sent
// time in the reader's own time after it (by clock); with shortLists, an
// address field is read whole (joined as unfold joins it) and, past
// ShownAddressCount(listLength) mailboxes, cut after them with the count of
// the rest; with sender, the lines of one chosen name whose field is
// Authentication-Results become one, the header's first such field read whole
// and shortened (after decoding), and a Reply-To shows only when it names an
// address no From field names. shown points into lines or into room and stays
// valid until the next call with room. The shown text is at most twice as
// long as the stored text it comes from (a shortened Authentication-Results
// four times, and 1), plus the views' note capacities.
// Returns 1 when the line is shown, 0 when a view shows nothing for it, or -1
// when the room could not be had.
int BuildShownLine(const std::string_view* lines, int count, int index, const DisplayOptions& display,
                   const TextConverter& converter, const LocalClock& clock, ShownLineRoom& room,
                   std::string_view& shown);
