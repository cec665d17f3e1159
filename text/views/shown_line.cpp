// shown_line.cpp -- the text the viewer block shows for one matched header line.
#include "text/views/shown_line.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "text/common/text_view.h"
#include "text/decode/encoded_words.h"
#include "text/views/field_views.h"
#include "text/header/unfold_lines.h"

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

}  // namespace

void ReleaseShownLineRoom(ShownLineRoom& room)
{
    std::free(room.memory);
    room.memory = nullptr;
    room.size = 0;
    ReleaseFieldViewMemory(room.views);
}

void StartNextNameInRoom(ShownLineRoom& room)
{
    StartNextChosenName(room.views);
}

int BuildShownLine(const std::string_view* lines, int count, int index, const DisplayOptions& display,
                   const TextConverter& converter, const LocalClock& clock, ShownLineRoom& room,
                   std::string_view& shown)
{
    FieldViews views;
    FindFieldViews(lines[index], display, views);
    const FieldViewInput input{&display, &clock, lines, count, &room.views};
    bool readsWhole = false;
    bool shapes = false;  // some view changes the text
    std::size_t noteSize = 0;
    for (int v = 0; v < views.count; ++v) {
        const FieldView& view = *views.views[v];
        if (view.pickLine != nullptr) index = view.pickLine(input, index);
        if (index == kHiddenLine) return 0;
        readsWhole = readsWhole || view.readsWhole;
        shapes = shapes || view.readBody != nullptr || view.rewriteBody != nullptr;
        noteSize += view.noteCapacity;
    }
    const int continuations = display.unfold || readsWhole ? CountContinuationLines(lines, count, index) : 0;
    shown = lines[index];
    if (continuations == 0 && !display.decode && !shapes) return 1;

    std::size_t length = 0;
    for (int i = index; i <= index + continuations; ++i) length += lines[i].size();
    // The room holds: the joined line, the decoded line (at most
    // DecodedBodyCapacity of the joined one), the decoded bytes of a run of
    // words and their UTF-16 units, and the views' notes, which go after the
    // shown one of the two lines.
    if (length > (SIZE_MAX - 16 - 3 * noteSize) / (MostBytesPerUnit(display.codePage) + 6)) return -1;
    const std::size_t joinedSize = RoundUpToUnits(length + (display.decode ? 0 : noteSize));
    const std::size_t decodedSize =
        display.decode ? RoundUpToUnits(DecodedBodyCapacity(length, display.codePage) + noteSize) : 0;
    const std::size_t bytesSize = display.decode ? RoundUpToUnits(length) : 0;
    const std::size_t unitsSize = display.decode ? length * sizeof(char16_t) : 0;
    std::size_t used = joinedSize + decodedSize + bytesSize + unitsSize + noteSize;
    if (ReserveRoom(room, used + 1) < 0) return -1;

    char* joined = room.memory;
    std::size_t joinedLength = 0;
    for (int i = index; i <= index + continuations; ++i) {
        if (!lines[i].empty()) std::memcpy(joined + joinedLength, lines[i].data(), lines[i].size());
        joinedLength += lines[i].size();
    }
    shown = std::string_view(joined, joinedLength);
    // The field name and its ":" are never changed.
    const std::size_t colon = shown.find(':');
    const std::size_t bodyStart = colon == std::string_view::npos ? shown.size() : colon + 1;
    const std::size_t notesAt = joinedSize + decodedSize + bytesSize + unitsSize;
    std::size_t notesLength = 0;
    std::size_t bodyEnd = joinedLength;
    for (int v = 0; v < views.count; ++v) {
        if (views.views[v]->readBody == nullptr) continue;
        std::size_t end = 0;
        notesLength += views.views[v]->readBody(TailFrom(shown, bodyStart), input, joined + notesAt + notesLength, end);
        if (bodyStart + end < bodyEnd) bodyEnd = bodyStart + end;
    }

    // The text shown so far, from the room's start; notes go after it.
    std::size_t textAt = 0;
    std::size_t textLength = bodyEnd;
    if (display.decode) {
        char* decoded = joined + joinedSize;
        std::memcpy(decoded, joined, bodyStart);
        DecodeScratch scratch;
        scratch.bytes = decoded + decodedSize;
        scratch.units = reinterpret_cast<char16_t*>(scratch.bytes + bytesSize);
        textAt = joinedSize;
        const std::string_view body(joined + bodyStart, bodyEnd - bodyStart);
        const FieldView* decoder = nullptr;
        for (int v = 0; v < views.count; ++v)
            if (views.views[v]->decodeBody != nullptr) decoder = views.views[v];
        textLength = bodyStart + (decoder != nullptr
                                      ? decoder->decodeBody(body, input, converter, scratch, decoded + bodyStart)
                                      : DecodeEncodedWords(body, display.codePage, converter, scratch,
                                                           decoded + bodyStart));
    }
    for (int v = 0; v < views.count; ++v) {
        const auto rewrite = views.views[v]->rewriteBody;
        if (rewrite == nullptr) continue;
        // A body of a usual size gets room for the most it can become; a
        // larger one is measured first, so that it needs no more than that.
        constexpr std::size_t kMeasuredAbove = 64 * 1024;
        const std::size_t bodyLength = textLength - bodyStart;
        const std::size_t capacity =
            bodyLength <= kMeasuredAbove
                ? 2 * bodyLength + 1
                : rewrite(std::string_view(room.memory + textAt + bodyStart, bodyLength), nullptr);
        if (capacity > SIZE_MAX - used - bodyStart - noteSize - 1) return -1;
        // Once decoded, the decoder's scratch is free; most bodies fit it.
        const std::size_t scratchAt = joinedSize + decodedSize;
        const bool inScratch = textAt != scratchAt && bodyStart + capacity + noteSize <= bytesSize + unitsSize;
        const std::size_t rewrittenAt = inScratch ? scratchAt : used;
        if (ReserveRoom(room, rewrittenAt + bodyStart + capacity + noteSize + 1) < 0) return -1;
        char* rewritten = room.memory + rewrittenAt;
        std::memcpy(rewritten, room.memory + textAt, bodyStart);
        const std::size_t rewrittenLength =
            rewrite(std::string_view(room.memory + textAt + bodyStart, bodyLength), rewritten + bodyStart);
        if (!inScratch) used = rewrittenAt + bodyStart + rewrittenLength + noteSize;
        textAt = rewrittenAt;
        textLength = bodyStart + rewrittenLength;
    }
    char* text = room.memory + textAt;
    if (notesLength != 0) std::memcpy(text + textLength, room.memory + notesAt, notesLength);
    shown = std::string_view(text, textLength + notesLength);
    return 1;
}
