// block_cases.h -- a table row of a whole header and the block it gives, and the loop that checks a table of them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/fake_host.h"
#include "tests/support/fixed_clock.h"
#include "tests/support/iconv_converter.h"
#include "text/viewer/viewer_block.h"

struct BlockCase {
    const char* what;
    std::string header;
    std::vector<std::string> names;
    bool showMissing;
    DisplayOptions display;
    std::string block;
};

// Shows each row's header in a fresh fake host, with the names chosen and the
// reader in New York, and checks the block handed to the host.
template <std::size_t N>
void ExpectBlocks(const BlockCase (&cases)[N])
{
    for (const BlockCase& c : cases) {
        FakeHost& host = InstallFakeHost();
        SetExactHeader(host, c.header);
        std::vector<const char*> names;
        for (const std::string& name : c.names) names.push_back(name.c_str());
        EXPECT_EQ(::ShowHeaderBlock("1", names.data(), static_cast<int>(names.size()), c.showMissing, c.display,
                                    IconvTextConverter, kNewYorkClock),
                  1)
            << c.what;
        EXPECT_EQ(host.setText, c.block) << c.what;
    }
}
