// field_views.cpp -- the views some fields get by their name: one table row per field name, one file per view.
#include "text/viewer/field_views.h"

#include <cstring>

#include "text/common/ascii_case.h"

namespace {

// Maps a header line's field name to the views that the display switches turn on for it. The
// lookup takes the text before the first colon and walks a constant table from top to bottom, so
// row order decides the order of the views found. The result holds pointers to the shared view
// objects, not copies.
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
    {"Date", &kLocalDateView},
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
    // Sizes must agree first, because both compares read rowName.size() bytes from each side.
    if (name.size() != rowName.size()) return false;
    return anyCase ? SameIgnoringAsciiCase(name.data(), rowName.data(), rowName.size())
                   : std::memcmp(name.data(), rowName.data(), rowName.size()) == 0;
}

}  // namespace

void FindFieldViews(std::string_view line, const DisplayOptions& display, FieldViews& found)
{
    found.count = 0;
    // Only the first bytes can hold a name of the table.
    constexpr std::size_t kBound = LongestRowName() + 1;
    // The longest row name, Resent-Sender, has 13 bytes, so at most 14 are searched; a longer
    // name's colon lies outside and the line gets no views.
    const void* colon = std::memchr(line.data(), ':', line.size() < kBound ? line.size() : kBound);
    if (colon == nullptr) return;
    const std::string_view name(line.data(), static_cast<std::size_t>(static_cast<const char*>(colon) - line.data()));
    for (const FieldViewRow& row : kFieldViews) {
        const FieldView& view = *row.view;
        // The count test keeps the write below within the views array.
        if (!(display.*view.switchOn) || found.count == kMostViewsOfAField) continue;
        if (SameName(name, row.name, view.nameInAnyCase || display.ignoreCase)) found.views[found.count++] = &view;
    }
}
