// fuzz_sign_line_count.cpp -- the X-Becky-Sign line count read from fuzzed
// composition sources, against a reading written here from the field's form.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "text/reply/compose_cleanup.h"

namespace {

constexpr std::size_t npos = std::string_view::npos;
constexpr std::string_view kField = "X-Becky-Sign";
// The number stands after the name, a colon and one space.
constexpr std::size_t kNumberOffset = 14;

bool IsWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// White space, one sign, digits up to the first non-digit; clamped to the
// 32-bit range; 0 without digits.
int ParseNumber(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && IsWhiteSpace(text[i])) ++i;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    while (i < text.size() && text[i] == '0') ++i;
    std::size_t digits = 0;
    while (i + digits < text.size() && text[i + digits] >= '0' && text[i + digits] <= '9') ++digits;
    if (digits > 10) return negative ? INT_MIN : INT_MAX;
    long long value = 0;
    for (char c : text.substr(i, digits)) value = value * 10 + (c - '0');
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

// The expected count, and the places where the reading ends texts with NULs.
struct Reading {
    int count = -1;
    std::vector<std::size_t> ended;
};

Reading ReadByForm(std::string_view source)
{
    Reading reading;
    source = source.substr(0, source.find('\0'));
    const std::size_t headerEnd = source.find("\r\n\r\n");
    if (headerEnd == npos) return reading;
    reading.ended.push_back(headerEnd);
    const std::string_view header = source.substr(0, headerEnd);
    const std::size_t field = header.find(kField);
    if (field == npos) return reading;
    const std::size_t lineEnd = header.find("\r\n", field);
    if (lineEnd != npos) reading.ended.push_back(lineEnd);
    const std::string_view line = header.substr(field, lineEnd == npos ? npos : lineEnd - field);
    const std::size_t comma = line.find(',');
    if (comma == npos) return reading;
    reading.ended.push_back(field + comma);
    reading.count = comma > kNumberOffset ? ParseNumber(line.substr(kNumberOffset, comma - kNumberOffset)) : 0;
    return reading;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<char> source = ExactCString(input);
    const int count = ReadSignLineCount(source.data());

    const Reading expected = ReadByForm(input);
    Require(count == expected.count, "the count is -1 or the number read within the field's line");
    std::vector<char> ended = ExactCString(input);
    for (std::size_t at : expected.ended) ended[at] = '\0';
    Require(source == ended, "the source changes only where the reading ends its texts");
    return 0;
}
