// mail_date.cpp -- reading the sent time from a Date field's body.
#include "text/date/mail_date.h"

#include "text/common/ascii_case.h"
#include "text/common/text_view.h"
#include "text/date/civil_time.h"

namespace {

constexpr bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

constexpr bool IsLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// One part of a date: a run of digits, a run of letters, or one other byte.
struct Part {
    enum Kind { kEnd, kNumber, kWord, kMark, kOpenComment } kind;
    std::string_view text;
    int value;         // a number's value when it has at most four digits
    bool afterSpace;  // white space or a comment stood before it
};

// The bytes of the value still to read.
struct Reader {
    const char* at;
    const char* end;
};

// Passes over white space and comments. A comment nests and may hold quoted
// pairs ("\)" is no end). Returns false when a comment is still open at the
// value's end.
bool SkipSpaceAndComments(Reader& r)
{
    while (r.at < r.end) {
        if (*r.at == ' ' || *r.at == '\t') {
            ++r.at;
            continue;
        }
        if (*r.at != '(') return true;
        std::size_t depth = 0;
        do {
            if (r.at == r.end) return false;
            const char c = *r.at++;
            if (c == '\\') {
                if (r.at == r.end) return false;
                ++r.at;
            } else if (c == '(') {
                ++depth;
            } else if (c == ')') {
                --depth;
            }
        } while (depth > 0);
    }
    return true;
}

// Reads the next part, after the white space and comments before it. Every
// byte is read once: each call goes on from where the last one stopped.
Part ReadPart(Reader& r)
{
    const char* before = r.at;
    Part part{Part::kEnd, {}, 0, false};
    if (!SkipSpaceAndComments(r)) {
        part.kind = Part::kOpenComment;
        return part;
    }
    part.afterSpace = r.at != before;
    if (r.at == r.end) return part;
    const char* start = r.at;
    if (IsDigit(*r.at)) {
        part.kind = Part::kNumber;
        for (; r.at < r.end && IsDigit(*r.at); ++r.at)
            if (r.at - start < 4) part.value = part.value * 10 + (*r.at - '0');
    } else if (IsLetter(*r.at)) {
        part.kind = Part::kWord;
        while (r.at < r.end && IsLetter(*r.at)) ++r.at;
    } else {
        part.kind = Part::kMark;
        ++r.at;
    }
    part.text = std::string_view(start, static_cast<std::size_t>(r.at - start));
    return part;
}

bool IsNumber(const Part& part, std::size_t fewestDigits, std::size_t mostDigits)
{
    return part.kind == Part::kNumber && part.text.size() >= fewestDigits && part.text.size() <= mostDigits;
}

bool IsMark(const Part& part, char mark)
{
    return part.kind == Part::kMark && part.text[0] == mark;
}

bool EqualIgnoringCase(std::string_view word, std::string_view name)
{
    if (word.size() != name.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (LowerAscii(word[i]) != name[i]) return false;
    return true;
}

// The month (1..12) a name gives, whole or its first three letters; 0 for none.
int MonthFromName(std::string_view word)
{
    constexpr std::string_view kMonths[12] = {"january", "february", "march",     "april",   "may",      "june",
                                              "july",    "august",   "september", "october", "november", "december"};
    for (int i = 0; i < 12; ++i) {
        if (word.size() != 3 && word.size() != kMonths[i].size()) continue;
        if (EqualIgnoringCase(word, HeadOf(kMonths[i], word.size()))) return i + 1;
    }
    return 0;
}

// The offset a zone name gives, in minutes east of UTC. The names of RFC 5322
// (UT, GMT and the North American ones); any other name says nothing that can
// be trusted (the military letters were defined the wrong way round) and
// counts as +0000, as that RFC asks.
int OffsetFromZoneName(std::string_view word)
{
    struct Zone {
        std::string_view name;
        int hours;
    };
    constexpr Zone kZones[] = {{"ut", 0},   {"gmt", 0},  {"est", -5}, {"edt", -4}, {"cst", -6},
                               {"cdt", -5}, {"mst", -7}, {"mdt", -6}, {"pst", -8}, {"pdt", -7}};
    for (const Zone& z : kZones)
        if (EqualIgnoringCase(word, z.name)) return z.hours * 60;
    return 0;
}

// The year its digits give (two and three digits as obsolete dates mean
// them); 0 when they give none.
int YearOf(const Part& number)
{
    switch (number.text.size()) {
    case 2:
        return number.value < 50 ? 2000 + number.value : 1900 + number.value;
    case 3:
        return 1900 + number.value;
    default:
        return number.value >= 1900 ? number.value : 0;
    }
}

}  // namespace

int ParseMailDate(std::string_view value, MailDate& date)
{
    Reader r{value.data(), value.data() + value.size()};
    Part part = ReadPart(r);
    // A day of week is not checked against the date: a wrong one (or one in
    // another language) says nothing the date does not.
    if (part.kind == Part::kWord) {
        if (!IsMark(ReadPart(r), ',')) return -1;
        part = ReadPart(r);
    }
    if (!IsNumber(part, 1, 2)) return -1;
    const int day = part.value;
    const int month = MonthFromName((part = ReadPart(r)).kind == Part::kWord ? part.text : std::string_view());
    if (month == 0 || !IsNumber(part = ReadPart(r), 2, 4)) return -1;
    const int year = YearOf(part);
    if (year == 0 || day < 1 || day > DaysInMonth(year, month)) return -1;

    if (!IsNumber(part = ReadPart(r), 2, 2)) return -1;
    const int hour = part.value;
    if (!IsMark(ReadPart(r), ':') || !IsNumber(part = ReadPart(r), 2, 2)) return -1;
    const int minute = part.value;
    int second = 0;
    if (IsMark(part = ReadPart(r), ':')) {
        if (!IsNumber(part = ReadPart(r), 2, 2)) return -1;
        second = part.value;
        part = ReadPart(r);
    }
    if (hour > 23 || minute > 59 || second > 60) return -1;

    int offsetMinutes = 0;
    if (part.kind == Part::kWord) {
        offsetMinutes = OffsetFromZoneName(part.text);
    } else if (IsMark(part, '+') || IsMark(part, '-')) {
        const Part hhmm = ReadPart(r);
        if (!IsNumber(hhmm, 4, 4) || hhmm.afterSpace || hhmm.value % 100 > 59) return -1;
        offsetMinutes = hhmm.value / 100 * 60 + hhmm.value % 100;
        if (IsMark(part, '-')) offsetMinutes = -offsetMinutes;
    } else {
        return -1;
    }
    if (ReadPart(r).kind != Part::kEnd) return -1;

    // A leap second (60) is the next minute's first second: the platform's
    // clock has none.
    date.instant = SecondsFromCivil(CivilTime{year, month, day, hour, minute, 0, 0}) + second -
                   std::int64_t{offsetMinutes} * 60;
    date.offsetMinutes = offsetMinutes;
    return 0;
}
