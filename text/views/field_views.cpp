// field_views.cpp -- the views some fields get by their name: one table row per field name, one file per view.
#include "text/views/field_views.h"

#include <cstdlib>
#include <cstring>

#include "text/common/ascii_case.h"
#include "text/header/unfold_lines.h"

namespace {

// A view and the field names it is for: the rows of one view side by side,
// so that a view whose switch is off costs one test, not one per name.
struct FieldViewRows {
    const FieldView* view;
    const std::string_view* names;  // as mail writes them
    std::size_t count;
};

// The address fields, which the address list and the decoding of addresses
// both read.
constexpr std::string_view kAddressFields[] = {"From",        "Sender",        "Reply-To",  "To",
                                               "Cc",          "Bcc",           "Resent-From", "Resent-Sender",
                                               "Resent-To",   "Resent-Cc",     "Resent-Bcc"};
constexpr std::string_view kDateField[] = {"Date"};
constexpr std::string_view kAuthResultsField[] = {"Authentication-Results"};
constexpr std::string_view kReplyToField[] = {"Reply-To"};

template <std::size_t N>
constexpr FieldViewRows RowsOf(const FieldView& view, const std::string_view (&names)[N])
{
    return FieldViewRows{&view, names, N};
}

constexpr FieldViewRows kFieldViews[] = {
    RowsOf(kAddressListView, kAddressFields),
    RowsOf(kLocalDateView, kDateField),
    RowsOf(kAuthResultsView, kAuthResultsField),
    // After the address list's rows: it decides whether the field shows at
    // all, the list how.
    RowsOf(kReplyToView, kReplyToField),
    RowsOf(kAddressWordsView, kAddressFields),
};

constexpr std::size_t LongestRowName()
{
    std::size_t longest = 0;
    for (const FieldViewRows& rows : kFieldViews)
        for (std::size_t i = 0; i < rows.count; ++i)
            if (rows.names[i].size() > longest) longest = rows.names[i].size();
    return longest;
}

bool SameName(std::string_view name, std::string_view rowName, bool anyCase)
{
    if (name.size() != rowName.size()) return false;
    return anyCase ? SameIgnoringAsciiCase(name.data(), rowName.data(), rowName.size())
                   : std::memcmp(name.data(), rowName.data(), rowName.size()) == 0;
}

}  // namespace

void FindFieldViews(std::string_view line, const DisplayOptions& display, FieldViews& found)
{
    found.count = 0;
    // The name is looked for only once a view's switch is on: with those
    // switches off a line costs the walk over the views and nothing more.
    bool nameRead = false;
    std::string_view name;
    for (const FieldViewRows& rows : kFieldViews) {
        const FieldView& view = *rows.view;
        if (!(display.*view.switchOn) || found.count == kMostViewsOfAField) continue;
        if (!nameRead) {
            nameRead = true;
            // Only the first bytes can hold a name of the table.
            constexpr std::size_t kBound = LongestRowName() + 1;
            const void* colon = std::memchr(line.data(), ':', line.size() < kBound ? line.size() : kBound);
            if (colon == nullptr) return;
            name = std::string_view(line.data(),
                                    static_cast<std::size_t>(static_cast<const char*>(colon) - line.data()));
        }
        const bool anyCase = view.nameInAnyCase || display.ignoreCase;
        for (std::size_t i = 0; i < rows.count; ++i) {
            if (!SameName(name, rows.names[i], anyCase)) continue;
            found.views[found.count++] = &view;
            break;
        }
    }
}

void StartNextChosenName(FieldViewMemory& memory)
{
    memory.nameShowedAuthResults = false;
}

void ReleaseFieldViewMemory(FieldViewMemory& memory)
{
    ReleaseFromAddresses(memory.fromAddresses);
    std::free(memory.scratch);
    memory = FieldViewMemory{};
}

namespace {

// At least size bytes of memory.scratch, or null when memory runs out.
char* ReserveViewScratch(FieldViewMemory& memory, std::size_t size)
{
    if (memory.scratchSize >= size) return memory.scratch;
    void* grown = std::realloc(memory.scratch, size);
    if (grown == nullptr) return nullptr;
    memory.scratch = static_cast<char*>(grown);
    memory.scratchSize = size;
    return memory.scratch;
}

}  // namespace

std::string_view ReadWholeField(const FieldViewInput& input, int index)
{
    const int continuations = CountContinuationLines(input.lines, input.count, index);
    if (continuations == 0) return input.lines[index];
    std::size_t length = 0;
    for (int i = index; i <= index + continuations; ++i) length += input.lines[i].size();
    char* joined = ReserveViewScratch(*input.memory, length);
    if (joined == nullptr) return {};
    std::size_t at = 0;
    for (int i = index; i <= index + continuations; ++i) {
        std::memcpy(joined + at, input.lines[i].data(), input.lines[i].size());
        at += input.lines[i].size();
    }
    return {joined, length};
}
