// shown_line.cpp -- the text the viewer block shows for one matched header line.
#include "text/viewer/shown_line.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "text/common/ascii_case.h"
#include "text/common/text_view.h"
#include "text/date/local_date_note.h"
#include "text/decode/encoded_words.h"
#include "text/viewer/address_list.h"
#include "text/viewer/unfold_lines.h"

namespace {

// Grows room to at least size bytes. Returns 0, or -1 when memory runs out.
int ReserveRoom(ShownLineRoom& room, std::size_t size)
{
    if (room.size >= size) return 0;
    // Most field lines fit the first block, so a mail costs one allocation.
    constexpr std::size_t kFirstRoom = 4096;
    if (size < kFirstRoom) size = kFirstRoom;
    void* grown = std::realloc(room.memory, size);
    if (grown == nullptr) return -1;
    room.memory = static_cast<char*>(grown);
    room.size = size;
    return 0;
}

std::size_t RoundUpToUnits(std::size_t bytes)
{
    return (bytes + alignof(char16_t) - 1) / alignof(char16_t) * alignof(char16_t);
}

constexpr std::string_view kDateFieldStart = "Date:";

// Whether the line's field name (the text before its first ":") is "Date",
// regardless of letter case when names are matched so.
bool IsDateField(std::string_view line, bool ignoreCase)
{
    if (line.size() < kDateFieldStart.size()) return false;
    for (std::size_t i = 0; i < kDateFieldStart.size(); ++i) {
        const char expected = kDateFieldStart[i];
        if (line[i] != expected && !(ignoreCase && LowerAscii(line[i]) == LowerAscii(expected))) return false;
    }
    return true;
}

// Whether the line's own field name is an address field's; the chosen name
// it matched plays no part.
bool IsAddressField(std::string_view line)
{
    const std::size_t colon = line.find(':');
    return colon != std::string_view::npos && IsAddressFieldName(HeadOf(line, colon));
}

}  // namespace

void ReleaseShownLineRoom(ShownLineRoom& room)
{
    std::free(room.memory);
    room.memory = nullptr;
    room.size = 0;
}

int BuildShownLine(const std::string_view* lines, int count, int index, const DisplayOptions& display,
                   const TextConverter& converter, const LocalClock& clock, ShownLineRoom& room,
                   std::string_view& shown)
{
    // An address field is read whole for its count, whether unfolding or not.
    const bool listed = display.shortLists && IsAddressField(lines[index]);
    const int continuations = display.unfold || listed ? CountContinuationLines(lines, count, index) : 0;
    shown = lines[index];
    const bool dated = display.localDate && IsDateField(lines[index], display.ignoreCase);
    if (continuations == 0 && !display.decode && !dated && !listed) return 0;

    std::size_t length = 0;
    for (int i = index; i <= index + continuations; ++i) length += lines[i].size();
    // The room holds: the joined line, the decoded line (at most twice the
    // joined one), the decoded bytes of a run of words and their UTF-16 units;
    // the local time of a Date field goes after the shown one of the two lines.
    const std::size_t noteSize = (dated ? kLocalDateNoteCapacity : 0) + (listed ? kAddressCountCapacity : 0);
    if (length > (SIZE_MAX - 16 - 2 * (kLocalDateNoteCapacity + kAddressCountCapacity)) / 8) return -1;
    const std::size_t joinedSize = RoundUpToUnits(length + (display.decode ? 0 : noteSize));
    const std::size_t decodedSize = display.decode ? RoundUpToUnits(DecodedBodyCapacity(length) + noteSize) : 0;
    const std::size_t bytesSize = display.decode ? RoundUpToUnits(length) : 0;
    const std::size_t unitsSize = display.decode ? length * sizeof(char16_t) : 0;
    if (ReserveRoom(room, joinedSize + decodedSize + bytesSize + unitsSize + 1) < 0) return -1;

    char* joined = room.memory;
    std::size_t joinedLength = 0;
    for (int i = index; i <= index + continuations; ++i) {
        if (!lines[i].empty()) std::memcpy(joined + joinedLength, lines[i].data(), lines[i].size());
        joinedLength += lines[i].size();
    }
    shown = std::string_view(joined, joinedLength);
    // A Date field's body starts right after "Date:", and the date is read
    // from it as stored: decoding cannot make a date of what is none.
    const std::string_view dateBody = dated ? TailFrom(shown, kDateFieldStart.size()) : std::string_view();
    // The field name and its ":" are never changed.
    const std::size_t colon = shown.find(':');
    const std::size_t bodyStart = colon == std::string_view::npos ? shown.size() : colon + 1;
    // A long list is cut on its stored bytes, so that a comma an encoded
    // name decodes to never splits it.
    AddressCut cut{0, 0};
    const bool cutShort = listed && FindAddressCut(TailFrom(shown, bodyStart), ShownAddressCount(display.listLength),
                                                   cut) == 1;
    const std::size_t bodyEnd = cutShort ? bodyStart + cut.end : joinedLength;
    if (!display.decode) {
        std::size_t shownLength = bodyEnd;
        if (cutShort) shownLength += WriteAddressCount(cut.rest, display.countInEnglish, joined + shownLength);
        if (dated) shownLength += WriteLocalDateNote(dateBody, clock, joined + shownLength);
        shown = {joined, shownLength};
        return 0;
    }

    char* decoded = joined + joinedSize;
    std::memcpy(decoded, joined, bodyStart);
    DecodeScratch scratch;
    scratch.bytes = decoded + decodedSize;
    scratch.units = reinterpret_cast<char16_t*>(scratch.bytes + bytesSize);
    std::size_t shownLength = bodyStart + DecodeEncodedWords(
        std::string_view(joined + bodyStart, bodyEnd - bodyStart), converter, scratch, decoded + bodyStart);
    if (cutShort) shownLength += WriteAddressCount(cut.rest, display.countInEnglish, decoded + shownLength);
    if (dated) shownLength += WriteLocalDateNote(dateBody, clock, decoded + shownLength);
    shown = std::string_view(decoded, shownLength);
    return 0;
}
