// cp932_text.h -- expected texts written in UTF-8, turned into code page 932
// by iconv directly, an independent table to check the decoder's own
// Japanese code-position arithmetic against.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/support/iconv_converter.h"

inline std::string Cp932(const std::string& utf8)
{
    bool converted = false;
    std::string out = Utf8ToCp932(utf8, converted);
    EXPECT_TRUE(converted) << utf8;
    return out;
}
