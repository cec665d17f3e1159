// viewer_block.cpp -- the block of chosen header lines put ahead of a mail's body.
#include "text/viewer/viewer_block.h"

#include <cstdint>
#include <cstring>

#include "host/host_api.h"
#include "host/host_block.h"
#include "text/header/field_name_index.h"
#include "text/header/header_lines.h"
#include "text/header/later_matches.h"
#include "text/header/name_case.h"
#include "text/header/name_pattern.h"
#include "text/views/shown_line.h"
#include "text/header/unfold_lines.h"
#include "text/header/whole_header.h"

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr int kMimeTypeSize = 256;

// The viewer block is for plain text only; the type must be exactly this,
// lower case, with nothing after it. Comparing the terminator as well keeps the
// check inside the buffer even when the host left it unterminated.
constexpr char kPlainText[] = "text/plain";

bool IsPlainText(const char (&mimeType)[kMimeTypeSize])
{
    return std::memcmp(mimeType, kPlainText, sizeof kPlainText) == 0;
}

// What the display switches need besides the split: the stored lines as the
// shown-line builder takes them, and which of the first 64 continue a folded
// field. Only built when a switch is on; with all off a line is shown as stored.
struct MeasuredLines {
    const std::string_view* lines;  // count lines: firstLines, or the whole header's table
    int count;
    std::uint64_t continuations;  // bit i: line i begins with a space or a tab
    std::string_view firstLines[kMaxHeaderLines];
};

void MeasureLines(const WholeHeaderLines& whole, MeasuredLines& measured)
{
    measured.count = whole.count;
    measured.continuations = 0;
    // The whole header's table holds the first lines too; without it they
    // are taken from the split.
    measured.lines = whole.lines != nullptr ? whole.lines : measured.firstLines;
    for (int i = 0; i < HeaderLineTable.count; ++i) {
        if (whole.lines == nullptr) measured.firstLines[i] = WholeHeaderLine(whole, i);
        measured.continuations |= static_cast<std::uint64_t>(IsContinuationLine(measured.lines[i])) << i;
    }
}

// How the lines for one chosen name are found and shown.
struct BlockRequest {
    bool showMissing;
    DisplayOptions display;
    const TextConverter* converter;
    const LocalClock* clock;
    ShownLineRoom* room;
    const FieldNameIndex* index;    // null with ignoreCase
    const MeasuredLines* measured;  // null with every switch off
    const WholeHeaderLines* whole;
    const LaterMatches* later;      // null while the header has no more than 64 lines
    BlockHandOver beforeHandOver;   // may be null
};

// The lines among the first 64 that match name, as a mask in header order
// (bit i for line i). A pattern's fields are never continuation lines, so
// unfold leaves its mask as it is.
std::uint64_t LinesMatching(std::string_view name, const BlockRequest& request)
{
    if (IsNamePattern(name)) return StoredLinesMatchingPattern(name, request.display.ignoreCase);
    if (request.measured == nullptr) return LinesMatchingName(*request.index, name);
    const MeasuredLines& measured = *request.measured;
    std::uint64_t matches = 0;
    if (request.display.ignoreCase) {
        // The index hashes the bytes as they are; letter case needs the walk.
        for (int i = 0; i < HeaderLineTable.count; ++i)
            if (HeaderLineMatchesNameIgnoringCase(measured.lines[i], name)) matches |= std::uint64_t{1} << i;
    } else {
        matches = LinesMatchingName(*request.index, name);
    }
    // An unfolded continuation line belongs to the field before it.
    if (request.display.unfold) matches &= ~measured.continuations;
    return matches;
}

// A line a view shows nothing for (a Reply-To that repeats From) still
// counts as matched: the name gets no placeholder.
int AppendShownLine(HostText& block, int i, const BlockRequest& request)
{
    std::string_view shown = WholeHeaderLine(*request.whole, i);
    if (request.measured != nullptr) {
        const int built = BuildShownLine(request.measured->lines, request.measured->count, i, request.display,
                                         *request.converter, *request.clock, *request.room, shown);
        if (built <= 0) return built;
    }
    return AppendToHostText(block, {shown, kLineEnd});
}

// Appends the lines for one chosen name (the nameNumber-th): its matches
// among the first 64 lines, then those after them, kMaxLinesPerName at the
// most. Returns -1 when the host block could not grow or the room for a
// shown line could not be had.
int AppendLinesForName(HostText& block, std::string_view name, int nameNumber, const BlockRequest& request)
{
    const std::uint64_t matches = LinesMatching(name, request);
    if (request.room != nullptr) StartNextNameInRoom(*request.room);
    int shown = 0;
    for (std::uint64_t rest = matches; rest != 0; rest &= rest - 1, ++shown)
        if (AppendShownLine(block, __builtin_ctzll(rest), request) < 0) return -1;
    if (request.later != nullptr) {
        const int* lines = request.later->lines + nameNumber * kMaxLinesPerName;
        const int later = request.later->counts[nameNumber];
        for (int k = 0; k < later && shown < kMaxLinesPerName; ++k, ++shown)
            if (AppendShownLine(block, lines[k], request) < 0) return -1;
    }
    if (shown != 0 || !request.showMissing) return 0;
    return AppendToHostText(block, {name, ": ", kLineEnd});
}

// The block for the chosen names, handed to the host. Returns 1, or 0 when
// memory ran out.
int BuildAndShowBlock(const char* const* names, int nameCount, const BlockRequest& request)
{
    HostText block;
    if (StartHostText(block) < 0) return 0;
    for (int i = 0; i < nameCount; ++i) {
        const char* name = names[i];
        if (AppendLinesForName(block, name != nullptr ? name : "", i, request) < 0) return 0;
    }
    if (AppendToHostText(block, {kLineEnd}) < 0) return 0;
    if (request.beforeHandOver != nullptr)
        request.beforeHandOver(std::string_view(block.data, static_cast<std::size_t>(block.length)));
    HostApi.BKA_SetText(-2, block.data);
    return 1;
}

// The block with a display switch on: the lines measured for the shown-line
// builder, and its room for transformed lines.
int BuildAndShowDisplayedBlock(const char* const* names, int nameCount, BlockRequest request)
{
    MeasuredLines measured;
    MeasureLines(*request.whole, measured);
    ShownLineRoom room{nullptr, 0, FieldViewMemory{}};
    request.measured = &measured;
    request.room = &room;
    const int shown = BuildAndShowBlock(names, nameCount, request);
    ReleaseShownLineRoom(room);
    return shown;
}

// The block once the whole header is split: the lines after the 64th
// matched for every name at once. When memory for them cannot be had, the
// block is built from the first 64 lines alone.
int BuildAndShowWholeBlock(const char* const* names, int nameCount, BlockRequest request, WholeHeaderLines& whole)
{
    const DisplayOptions& display = request.display;
    LaterMatches later{nullptr, nullptr, nullptr};
    if (whole.count > HeaderLineTable.count &&
        FindLaterMatches(whole, HeaderLineTable.count, names, nameCount, display.ignoreCase, display.unfold, later) < 0)
        ReleaseWholeHeader(whole);
    if (whole.count > HeaderLineTable.count) request.later = &later;
    request.whole = &whole;
    const bool displayed = display.decode || display.unfold || display.ignoreCase || display.localDate ||
                           display.shortLists || display.sender;
    const int shown = displayed ? BuildAndShowDisplayedBlock(names, nameCount, request)
                                : BuildAndShowBlock(names, nameCount, request);
    ReleaseLaterMatches(later);
    return shown;
}

}  // namespace

int ShowHeaderBlock(const char* mailId, const char* const* names, int nameCount, bool showMissing,
                    const DisplayOptions& display, const TextConverter& converter, const LocalClock& clock,
                    BlockHandOver beforeHandOver)
{
    // Only the bytes the check reads need a value before the host writes;
    // clearing all 256 showed in the profile of every mail opened.
    char mimeType[kMimeTypeSize];
    std::memset(mimeType, 0, sizeof kPlainText);
    HostApi.BKA_GetText(mimeType, kMimeTypeSize);
    if (!IsPlainText(mimeType)) return 0;

    char* header = HostApi.BKA_GetHeader(mailId);
    if (header == nullptr) return 0;
    if (names == nullptr) nameCount = 0;
    SplitHeaderLines(header);

    BlockRequest request{showMissing, display, &converter, &clock, nullptr, nullptr, nullptr, nullptr, nullptr,
                         beforeHandOver};
    FieldNameIndex index;
    if (!display.ignoreCase) {
        BuildFieldNameIndex(index, names, nameCount);
        request.index = &index;
    }
    WholeHeaderLines whole;
    SplitWholeHeader(whole);
    const int shown = BuildAndShowWholeBlock(names, nameCount, request, whole);
    ReleaseWholeHeader(whole);
    return shown;
}
