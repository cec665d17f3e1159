// mail_date.h -- reading the sent time from a Date field's body.
#pragma once

#include <cstdint>
#include <string_view>

struct MailDate {
    std::int64_t instant;  // seconds since 1970-01-01 00:00:00 UTC
    int offsetMinutes;     // the field's own zone, minutes east of UTC
};

// Reads value (a Date field's body, the text after its ":") as an RFC 5322
// date with the obsolete forms mail still carries: an optional day of week
// before "," (its name unchecked), a day of one or two digits, an English
// month name of three letters or whole in any letter case, a year of four
// digits from 1900 (two digits: 00-49 are 20xx, 50-99 19xx; three: 1900 plus
// them), hh:mm with optional :ss (a second of 60 counts on to the next), a
// zone of +hhmm / -hhmm (any hh, mm below 60; -0000 as +0000), UT, GMT or
// one of the North American names, any other run of letters taken as +0000.
// White space and comments, nested and with quoted pairs, may stand between
// the parts and after the zone; nothing else may. Reads value's bytes only,
// each at most a fixed number of times. Returns 0 and sets date, or -1 when
// value is not such a date (date is then unchanged).
int ParseMailDate(std::string_view value, MailDate& date);
