// local_date_note.h -- a Date field's sent time in the reader's own time, as the viewer appends it.
#pragma once

#include <cstddef>
#include <string_view>

#include "text/date/local_clock.h"

// Room the platform gets for each of the local date and time (code page 932).
constexpr int kLocalDatePartCapacity = 80;
// The most a note takes: " (", the date, " ", the time, ")".
constexpr std::size_t kLocalDateNoteCapacity = 2 + kLocalDatePartCapacity + 1 + kLocalDatePartCapacity + 1;

// For body, the text after a Date field's ":": when it reads as a date
// (ParseMailDate) and the reader's offset from UTC at that instant, by clock,
// is not the field's own, writes " (" + the local short date + " " + the
// local time without seconds + ")" to note (kLocalDateNoteCapacity bytes,
// no terminator) and returns its length. Returns 0, writing nothing the caller
// shows, when the body is no date, the offsets agree or the platform fails.
// A control byte the platform's formats hold becomes a space, so the note
// never ends or breaks the line it is appended to.
std::size_t WriteLocalDateNote(std::string_view body, const LocalClock& clock, char* note);
