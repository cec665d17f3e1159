// fuzz_picker_names.cpp -- the names the settings dialog's picker offers from a fuzzed header, against a model of its own.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "text/header/header_lines.h"
#include "text/header/picker_names.h"
#include "text/header/whole_header.h"

namespace {

constexpr std::string_view kCrlf = "\r\n";
constexpr std::size_t npos = std::string_view::npos;
constexpr std::size_t kFirstLines = 64;
constexpr std::size_t kMostNames = 1000;

// Byte 0: bit 0 leaves continuation lines out (unfold), bit 1 puts numbered
// lines "N<i>: v" ahead of the header (their count in bytes 1-2, little
// endian, modulo 1500), bit 2 gives each numbered line a continuation line
// "\tc<i>: x" after it, bits 3-4 make the allocator's first, second or third
// call fail (0: none). The rest is the header, NULs and all.
struct Input {
    bool skipContinuations = false;
    int failAllocationAt = -1;
    std::string header;
};

Input ReadInput(std::string_view bytes)
{
    Input input;
    const std::string_view flagBytes = TakeBytes(bytes, 1);
    const unsigned flags = flagBytes.empty() ? 0 : static_cast<unsigned char>(flagBytes[0]);
    input.skipContinuations = (flags & 0x01) != 0;
    if ((flags >> 3 & 0x03) != 0) input.failAllocationAt = static_cast<int>(flags >> 3 & 0x03) - 1;
    if ((flags & 0x02) != 0) {
        const std::string_view countBytes = TakeBytes(bytes, 2);
        unsigned count = 0;
        for (std::size_t i = 0; i < countBytes.size(); ++i)
            count |= static_cast<unsigned>(static_cast<unsigned char>(countBytes[i])) << (8 * i);
        for (unsigned i = 0; i < count % 1500; ++i) {
            input.header += "N" + std::to_string(i) + ": v\r\n";
            if ((flags & 0x04) != 0) input.header += "\tc" + std::to_string(i) + ": x\r\n";
        }
    }
    input.header.append(bytes.data(), bytes.size());
    return input;
}

// The header's non-empty lines between CRLFs, up to its first NUL.
std::vector<std::string_view> LinesOf(std::string_view header)
{
    header = header.substr(0, header.find('\0'));
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = header.find(kCrlf, start);
        const std::string_view line = header.substr(start, end == npos ? npos : end - start);
        if (!line.empty()) lines.push_back(line);
        if (end == npos) break;
        start = end + kCrlf.size();
    }
    return lines;
}

// The rule: the first 64 lines' names as they come, repeats included; then
// each later line's name that was not offered yet; a continuation line left
// out when skipping; a line without ":" gives none; 1,000 names at most.
// firstOnly: the first 64 lines alone, as without memory for the rest.
std::vector<std::string> ModelNames(const std::vector<std::string_view>& lines, bool skipContinuations,
                                    bool firstOnly)
{
    std::vector<std::string> names;
    std::set<std::string_view> offered;
    const std::size_t count = firstOnly && lines.size() > kFirstLines ? kFirstLines : lines.size();
    for (std::size_t i = 0; i < count && names.size() < kMostNames; ++i) {
        const std::string_view line = lines[i];
        if (skipContinuations && (line[0] == ' ' || line[0] == '\t')) continue;
        const std::size_t colon = line.find(':');
        if (colon == npos) continue;
        const std::string_view name = line.substr(0, colon);
        const bool isNew = offered.insert(name).second;
        if (i >= kFirstLines && !isNew) continue;
        names.emplace_back(name);
    }
    return names;
}

int allocationsLeft = -1;  // before the one that fails; -1: none fails
bool allocationFailed = false;

void* CountedReallocate(void* block, std::size_t size)
{
    if (allocationsLeft-- == 0) {
        allocationFailed = true;
        return nullptr;
    }
    return std::realloc(block, size);
}

struct Offers {
    const char* begin;  // the header's bytes
    const char* end;
    std::vector<std::string> names;
};

void Collect(void* context, std::string_view name)
{
    Offers& offers = *static_cast<Offers*>(context);
    Require(name.data() >= offers.begin && name.data() + name.size() < offers.end, "a name lies inside the header");
    Require(name.data()[name.size()] == ':', "a name ends right before its line's colon");
    offers.names.emplace_back(name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Input input = ReadInput({reinterpret_cast<const char*>(data), size});
    const std::vector<std::string_view> lines = LinesOf(input.header);

    std::vector<char> header = ExactCString(input.header);
    SplitHeaderLines(header.data());
    allocationsLeft = input.failAllocationAt;
    allocationFailed = false;
    WholeHeaderReallocate = CountedReallocate;
    WholeHeaderLines whole;
    SplitWholeHeader(whole);
    Offers offers{header.data(), header.data() + header.size(), {}};
    const int offered = OfferPickerNames(whole, input.skipContinuations, Collect, &offers);
    ReleaseWholeHeader(whole);
    WholeHeaderReallocate = std::realloc;

    Require(offered == static_cast<int>(offers.names.size()), "the count is that of the names offered");
    // Whichever allocation fails, the picker falls back to the first 64 lines.
    Require(offers.names == ModelNames(lines, input.skipContinuations, allocationFailed),
            "the names offered are the rule's, in header order");
    return 0;
}
