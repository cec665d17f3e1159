// The field names the settings dialog offers from the current mail's header.
#include "text/header/picker_names.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "text/header/header_lines.h"

namespace {

// The context is the vector that Offered passes along. The name is copied into a string of its
// own, so the list stays valid after Offered's header is gone.
void Collect(void* context, std::string_view name)
{
    static_cast<std::vector<std::string>*>(context)->emplace_back(name);
}

// The header is taken by value because the split writes into it. SplitWholeHeader gets no text: it
// relies on what SplitHeaderLines has just left behind, so the two must run in this order, and the
// release comes after the last use of the lines.
std::vector<std::string> Offered(std::string header, bool skipContinuations)
{
    SplitHeaderLines(header.data());
    WholeHeaderLines whole;
    SplitWholeHeader(whole);
    std::vector<std::string> names;
    const int offered = OfferPickerNames(whole, skipContinuations, Collect, &names);
    EXPECT_EQ(offered, static_cast<int>(names.size()));
    ReleaseWholeHeader(whole);
    return names;
}

std::string Lines(int first, int last, const std::string& prefix = "F")
{
    std::string lines;
    for (int i = first; i <= last; ++i) lines += prefix + std::to_string(i) + ": v\r\n";
    return lines;
}

// The counterpart of Lines: Names(1, 64) is what Lines(1, 64) should offer.
std::vector<std::string> Names(int first, int last, const std::string& prefix = "F")
{
    std::vector<std::string> names;
    for (int i = first; i <= last; ++i) names.push_back(prefix + std::to_string(i));
    return names;
}

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The first 64 lines are offered with their repeats; a name further down is offered only if it has
// not been offered yet.
TEST(OfferPickerNames, OffersTheFirstLinesAsTheyComeAndEachLaterNameOnce)
{
    const std::vector<std::string> repeated(64, "Received");
    std::string received64;
    for (int i = 0; i < 64; ++i) received64 += "Received: x\r\n";
    std::string colons;
    // Each line has an empty name. The first 64 are offered as they come, and all the later ones
    // repeat a name already offered.
    for (int i = 0; i < 400000; ++i) colons += ":\r\n";
    struct Case {
        const char* what;
        std::string header;
        bool skipContinuations;
        std::vector<std::string> offered;
    };
    const Case cases[] = {
        {"a short header: every line with a colon, repeats included",
         "Received: a\r\n\tby b; 10:20\r\nReceived: c\r\nno colon\r\n", false, {"Received", "\tby b; 10", "Received"}},
        {"... a continuation line left out when unfolding", "Received: a\r\n\tby b; 10:20\r\n", true, {"Received"}},
        {"... below line 64 too", Lines(1, 64) + "Received: a\r\n\tby mx.example.com; 10:20\r\nFrom: f\r\n", true,
         Join(Names(1, 64), {"Received", "From"})},
        {"64 repeats, then later names once each, not the repeats again",
         received64 + "Received: y\r\nFrom: f\r\nSubject: s\r\nFrom: g\r\n\tcont: x\r\nSubject: t\r\n",
         false, Join(repeated, {"From", "Subject", "\tcont"})},
        {"the list stops at 1,000 names", Lines(1, 2000), false, Names(1, 1000)},
        {"400,000 lines of a colon: the first 64 only", colons, false, std::vector<std::string>(64, "")},
        {"names compare byte for byte", Lines(1, 64) + "from: a\r\nFrom: b\r\nfrom: c\r\n", false,
         Join(Names(1, 64), {"from", "From"})},
    };
    for (const Case& c : cases) EXPECT_EQ(Offered(c.header, c.skipContinuations), c.offered) << c.what;
}

TEST(OfferPickerNames, WithoutMemoryOffersTheFirstSixtyFourLines)
{
    WholeHeaderReallocate = [](void* block, std::size_t size) -> void* {
        // The table of later lines may grow; the set of names offered may not.
        return size == 2048 * sizeof(std::string_view) ? nullptr : std::realloc(block, size);
    };
    const std::vector<std::string> offered = Offered(Lines(1, 100), false);
    // The hook is global: left in place, it would make the next call and later tests run without
    // memory too.
    WholeHeaderReallocate = std::realloc;
    EXPECT_EQ(offered, Names(1, 64));
    EXPECT_EQ(Offered(Lines(1, 100), false), Names(1, 100));
}

}  // namespace
