// picker_names.cpp -- the field names the settings dialog offers from the current mail.
#include "text/header/picker_names.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "text/header/header_lines.h"
#include "text/header/unfold_lines.h"

namespace {

// Twice the names the picker holds: a set of names offered, by open addressing.
constexpr std::size_t kSetSlots = 2048;
static_assert(kSetSlots >= 2 * kMaxPickerNames, "the set stays at most half full");

struct OfferedSet {
    std::string_view* names;  // kSetSlots; an empty view is a free slot, except in the slot for ""
    bool holdsEmptyName;
};

std::size_t SlotOf(std::string_view name)
{
    std::uint32_t hash = 2166136261u;
    for (char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash & (kSetSlots - 1);
}

// Adds name; false when it was held already.
bool AddName(OfferedSet& set, std::string_view name)
{
    if (name.empty()) {
        const bool added = !set.holdsEmptyName;
        set.holdsEmptyName = true;
        return added;
    }
    std::size_t at = SlotOf(name);
    for (; set.names[at].data() != nullptr; at = (at + 1) & (kSetSlots - 1))
        if (set.names[at] == name) return false;
    set.names[at] = name;
    return true;
}

// The line's field name, or a null view when it holds no ":".
std::string_view FieldNameOf(std::string_view line)
{
    const void* colon = std::memchr(line.data(), ':', line.size());
    if (colon == nullptr) return {};
    return {line.data(), static_cast<std::size_t>(static_cast<const char*>(colon) - line.data())};
}

}  // namespace

int OfferPickerNames(const WholeHeaderLines& whole, bool skipContinuations, OfferName offer, void* context)
{
    OfferedSet set{nullptr, false};
    if (whole.count > HeaderLineTable.count) {
        set.names = static_cast<std::string_view*>(WholeHeaderReallocate(nullptr, kSetSlots * sizeof(std::string_view)));
        if (set.names != nullptr)
            for (std::size_t i = 0; i < kSetSlots; ++i) set.names[i] = std::string_view();
    }
    const int count = set.names != nullptr ? whole.count : HeaderLineTable.count;
    int offered = 0;
    for (int i = 0; i < count && offered < kMaxPickerNames; ++i) {
        const std::string_view line = WholeHeaderLine(whole, i);
        if (skipContinuations && IsContinuationLine(line)) continue;
        const std::string_view name = FieldNameOf(line);
        if (name.data() == nullptr) continue;
        // The first lines are offered as they come, repeats and all.
        const bool added = set.names == nullptr || AddName(set, name);
        if (i >= HeaderLineTable.count && !added) continue;
        offer(context, name);
        ++offered;
    }
    std::free(set.names);
    return offered;
}
