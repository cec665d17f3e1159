// viewer_block.cpp -- the block of chosen header lines put ahead of a mail's body.
#include "text/viewer_block.h"

#include <cstring>

#include "host/host_api.h"
#include "host/host_block.h"
#include "settings/header_selection.h"
#include "text/header_lines.h"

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

// The stored lines with their lengths, measured once per mail: every chosen
// name walks every line, and measuring there would read the whole header
// again for each name.
struct MeasuredLines {
    std::string_view lines[kMaxHeaderLines];
    int count;
};

void MeasureLines(MeasuredLines& measured, int lineCount)
{
    measured.count = lineCount;
    for (int i = 0; i < lineCount; ++i) measured.lines[i] = HeaderLineTable.lines[i];
}

// Appends the lines for one chosen name. Returns -1 when the host block
// could not grow.
int AppendLinesForName(HostText& block, std::string_view name, const MeasuredLines& measured)
{
    bool matched = false;
    for (int i = 0; i < measured.count; ++i) {
        if (!HeaderLineMatchesName(measured.lines[i], name)) continue;
        matched = true;
        if (AppendToHostText(block, {measured.lines[i], kLineEnd}) < 0) return -1;
    }
    if (matched || !HeaderSelection.showMissing) return 0;
    return AppendToHostText(block, {name, ": ", kLineEnd});
}

}  // namespace

int ShowHeaderBlock(const char* mailId)
{
    char mimeType[kMimeTypeSize] = {};
    HostApi.BKA_GetText(mimeType, kMimeTypeSize);
    if (!IsPlainText(mimeType)) return 0;

    char* header = HostApi.BKA_GetHeader(mailId);
    if (header == nullptr) return 0;
    MeasuredLines measured;
    MeasureLines(measured, SplitHeaderLines(header));

    HostText block;
    if (StartHostText(block) < 0) return 0;
    const int held = HeldHeaderNameCount();
    for (int i = 0; i < held; ++i) {
        const char* name = HeaderSelection.names[i];
        if (AppendLinesForName(block, name != nullptr ? name : "", measured) < 0) return 0;
    }
    if (AppendToHostText(block, {kLineEnd}) < 0) return 0;
    HostApi.BKA_SetText(-2, block.data);
    return 1;
}
