// local_date_note.cpp -- a Date field's sent time in the reader's own time, as the viewer appends it.
#include "text/date/local_date_note.h"

#include <cstdint>

#include "text/date/mail_date.h"

namespace {

// Writes one of the platform's texts at at. Returns its length, or -1.
int WritePart(int (*format)(const CivilTime&, char*, int), const CivilTime& local, char* at)
{
    const int written = format(local, at, kLocalDatePartCapacity);
    if (written <= 0 || written > kLocalDatePartCapacity) return -1;
    for (int i = 0; i < written; ++i)
        if (static_cast<unsigned char>(at[i]) < 0x20 || at[i] == '\x7f') at[i] = ' ';
    return written;
}

}  // namespace

std::size_t WriteLocalDateNote(std::string_view body, const LocalClock& clock, char* note)
{
    MailDate sent;
    if (ParseMailDate(body, sent) < 0) return 0;
    CivilTime local;
    if (clock.ToLocalTime(CivilFromSeconds(sent.instant), local) < 0 || !IsValidCivilTime(local)) return 0;
    // The sent time's own offset is what the field says; the reader's is
    // how far the local clock stands from the same instant.
    if (SecondsFromCivil(local) - sent.instant == std::int64_t{sent.offsetMinutes} * 60) return 0;

    char* at = note;
    *at++ = ' ';
    *at++ = '(';
    const int date = WritePart(clock.FormatDate, local, at);
    if (date < 0) return 0;
    at += date;
    *at++ = ' ';
    const int time = WritePart(clock.FormatTime, local, at);
    if (time < 0) return 0;
    at += time;
    *at++ = ')';
    return static_cast<std::size_t>(at - note);
}
