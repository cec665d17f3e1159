// viewer_block.cpp -- the block of chosen header lines put ahead of a mail's body.
#include "text/viewer_block.h"

#include <cstdint>
#include <cstring>

#include "host/host_api.h"
#include "host/host_block.h"
#include "text/field_name_index.h"
#include "text/header_lines.h"
#include "text/name_case.h"
#include "text/shown_line.h"
#include "text/unfold_lines.h"

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr int kMimeTypeSize = 256;

// The viewer block is for plain text only; the type must be exactly this,
// lower case, with nothing after it. Comparing the terminator as well keeps the
// check inside the buffer even when the host left it unterminated.
bool IsPlainText(const char (&mimeType)[kMimeTypeSize])
{
    static constexpr char kPlainText[] = "text/plain";
    return std::memcmp(mimeType, kPlainText, sizeof kPlainText) == 0;
}

// The stored lines with the lengths the split found, as the shown-line
// builder takes them, and what the matching needs besides: the index of the
// field names, and which lines continue a folded field.
struct MeasuredLines {
    std::string_view lines[kMaxHeaderLines];
    int count;
    FieldNameIndex index;
    std::uint64_t continuations;  // bit i: line i begins with a space or a tab
};

void MeasureLines(MeasuredLines& measured, int lineCount)
{
    measured.count = lineCount;
    measured.continuations = 0;
    for (int i = 0; i < lineCount; ++i) {
        measured.lines[i] = {HeaderLineTable.lines[i], static_cast<std::size_t>(HeaderLineTable.lengths[i])};
        if (IsContinuationLine(measured.lines[i])) measured.continuations |= std::uint64_t{1} << i;
    }
    BuildFieldNameIndex(measured.index);
}

// What one chosen name needs besides the lines: how matched lines are shown.
struct BlockRequest {
    bool showMissing;
    DisplayOptions display;
    const TextConverter* converter;
    ShownLineRoom* room;
};

// The lines that match name under display, as a mask in header order (bit i
// for line i).
std::uint64_t LinesMatching(const MeasuredLines& measured, std::string_view name, const DisplayOptions& display)
{
    std::uint64_t matches = 0;
    if (display.ignoreCase) {
        // The index hashes the bytes as they are; letter case needs the walk.
        for (int i = 0; i < measured.count; ++i)
            if (HeaderLineMatchesNameIgnoringCase(measured.lines[i], name)) matches |= std::uint64_t{1} << i;
    } else {
        matches = LinesMatchingName(measured.index, name);
    }
    // An unfolded continuation line belongs to the field before it.
    if (display.unfold) matches &= ~measured.continuations;
    return matches;
}

// Appends the lines for one chosen name. Returns -1 when the host block
// could not grow or the room for a shown line could not be had.
int AppendLinesForName(HostText& block, std::string_view name, const MeasuredLines& measured,
                       const BlockRequest& request)
{
    const std::uint64_t matches = LinesMatching(measured, name, request.display);
    for (std::uint64_t rest = matches; rest != 0; rest &= rest - 1) {
        const int i = __builtin_ctzll(rest);
        std::string_view shown;
        if (BuildShownLine(measured.lines, measured.count, i, request.display, *request.converter, *request.room,
                           shown) < 0)
            return -1;
        if (AppendToHostText(block, {shown, kLineEnd}) < 0) return -1;
    }
    if (matches != 0 || !request.showMissing) return 0;
    return AppendToHostText(block, {name, ": ", kLineEnd});
}

// The block for the chosen names, handed to the host. Returns 1, or 0 when
// memory ran out.
int BuildAndShowBlock(const char* const* names, int nameCount, const MeasuredLines& measured,
                      const BlockRequest& request)
{
    HostText block;
    if (StartHostText(block) < 0) return 0;
    for (int i = 0; i < nameCount; ++i) {
        const char* name = names[i];
        if (AppendLinesForName(block, name != nullptr ? name : "", measured, request) < 0) return 0;
    }
    if (AppendToHostText(block, {kLineEnd}) < 0) return 0;
    HostApi.BKA_SetText(-2, block.data);
    return 1;
}

}  // namespace

int ShowHeaderBlock(const char* mailId, const char* const* names, int nameCount, bool showMissing,
                    const DisplayOptions& display, const TextConverter& converter)
{
    char mimeType[kMimeTypeSize] = {};
    HostApi.BKA_GetText(mimeType, kMimeTypeSize);
    if (!IsPlainText(mimeType)) return 0;

    char* header = HostApi.BKA_GetHeader(mailId);
    if (header == nullptr) return 0;
    MeasuredLines measured;
    MeasureLines(measured, SplitHeaderLines(header));

    ShownLineRoom room{nullptr, 0};
    const BlockRequest request{showMissing, display, &converter, &room};
    const int shown = BuildAndShowBlock(names, names != nullptr ? nameCount : 0, measured, request);
    ReleaseShownLineRoom(room);
    return shown;
}
