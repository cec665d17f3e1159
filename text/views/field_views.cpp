// field_views.cpp -- the views some fields get by their name: one table row per field name, one file per view.
#include "text/views/field_views.h"

#include <cstdlib>
#include <cstring>

#include "text/common/ascii_case.h"
#include "text/header/unfold_lines.h"

namespace {

struct FieldViewRow {
    std::string_view name;  // as mail writes it
    const FieldView* view;
};

constexpr FieldViewRow kFieldViews[] = {
    {"From", &kAddressListView},
    {"Sender", &kAddressListView},
    {"Reply-To", &kAddressListView},
    {"To", &kAddressListView},
    {"Cc", &kAddressListView},
    {"Bcc", &kAddressListView},
    {"Resent-From", &kAddressListView},
    {"Resent-Sender", &kAddressListView},
    {"Resent-To", &kAddressListView},
    {"Resent-Cc", &kAddressListView},
    {"Resent-Bcc", &kAddressListView},
    {"From", &kAddressWordsView},
    {"Sender", &kAddressWordsView},
    {"Reply-To", &kAddressWordsView},
    {"To", &kAddressWordsView},
    {"Cc", &kAddressWordsView},
    {"Bcc", &kAddressWordsView},
    {"Resent-From", &kAddressWordsView},
    {"Resent-Sender", &kAddressWordsView},
    {"Resent-To", &kAddressWordsView},
    {"Resent-Cc", &kAddressWordsView},
    {"Resent-Bcc", &kAddressWordsView},
    {"Date", &kLocalDateView},
    {"Authentication-Results", &kAuthResultsView},
    // After the address list's row: it decides whether the field shows at
    // all, the list how.
    {"Reply-To", &kReplyToView},
};

constexpr std::size_t LongestRowName()
{
    std::size_t longest = 0;
    for (const FieldViewRow& row : kFieldViews)
        if (row.name.size() > longest) longest = row.name.size();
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
    // The name is looked for only once a row's switch is on: with those
    // switches off a line costs the walk over the table and nothing more.
    bool nameRead = false;
    std::string_view name;
    for (const FieldViewRow& row : kFieldViews) {
        const FieldView& view = *row.view;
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
        if (SameName(name, row.name, view.nameInAnyCase || display.ignoreCase)) found.views[found.count++] = &view;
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
