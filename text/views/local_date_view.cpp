// local_date_view.cpp -- the view of a Date field: the sent time in the reader's own time after it.
#include "text/date/local_date_note.h"
#include "text/views/field_views.h"

namespace {

// The date is read from the body as stored: decoding cannot make a date of
// what is none.
std::size_t ReadDate(std::string_view body, const FieldViewInput& input, char* note, std::size_t& end)
{
    end = body.size();
    return WriteLocalDateNote(body, *input.clock, note);
}

}  // namespace

// "Date" matches as the chosen names do, as it always has.
const FieldView kLocalDateView{&DisplayOptions::localDate, false, false, kLocalDateNoteCapacity, nullptr, ReadDate,
                               nullptr, nullptr};
