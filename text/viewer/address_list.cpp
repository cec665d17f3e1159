// address_list.cpp -- a long address field shown as its first few addresses and the count of the rest.
#include "text/viewer/address_list.h"

#include <cstring>

#include "text/common/ascii_case.h"

namespace {

constexpr std::string_view kAddressFieldNames[] = {
    "from", "sender", "reply-to", "to", "cc", "bcc",
    "resent-from", "resent-sender", "resent-to", "resent-cc", "resent-bcc",
};

bool SameIgnoringCase(std::string_view a, std::string_view lower)
{
    if (a.size() != lower.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != lower[i]) return false;
    return true;
}

constexpr int kDefaultShownAddresses = 3;
constexpr int kMostShownAddresses = 99;

}  // namespace

bool IsAddressFieldName(std::string_view name)
{
    for (std::string_view known : kAddressFieldNames)
        if (SameIgnoringCase(name, known)) return true;
    return false;
}

int ShownAddressCount(int listLength)
{
    return listLength >= 1 && listLength <= kMostShownAddresses ? listLength : kDefaultShownAddresses;
}

int FindAddressCut(std::string_view body, int shown, AddressCut& cut)
{
    bool quoted = false;
    int comments = 0;
    bool bracketed = false;
    bool itemHasText = false;  // the item so far holds more than spaces and tabs
    int items = 0;
    bool cutFound = false;
    for (std::size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        if (quoted || comments > 0) {
            if (c == '\\') {
                ++i;
            } else if (quoted) {
                quoted = c != '"';
            } else if (c == '(') {
                ++comments;
            } else if (c == ')') {
                --comments;
            }
            continue;
        }
        switch (c) {
        case '"': quoted = true; break;
        case '(': comments = 1; break;
        case ')': return 0;
        case '<':
            if (bracketed) return 0;
            bracketed = true;
            break;
        case '>':
            if (!bracketed) return 0;
            bracketed = false;
            break;
        case ',':
            if (bracketed) break;
            if (itemHasText && ++items == shown && !cutFound) {
                cut.end = i;
                cutFound = true;
            }
            itemHasText = false;
            continue;
        default: break;
        }
        if (c != ' ' && c != '\t') itemHasText = true;
    }
    if (quoted || comments > 0 || bracketed) return 0;
    if (itemHasText) ++items;
    if (!cutFound || items <= shown) return 0;
    cut.rest = items - shown;
    return 1;
}

std::size_t WriteAddressCount(int rest, bool english, char* note)
{
    char digits[12];
    std::size_t count = 0;
    unsigned value = rest > 0 ? static_cast<unsigned>(rest) : 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    // " and K more", or " 他K件" (U+4ED6, U+4EF6) in code page 932.
    const std::string_view before = english ? " and " : " \x91\xbc";
    const std::string_view after = english ? " more" : "\x8c\x8f";
    std::size_t length = 0;
    std::memcpy(note, before.data(), before.size());
    length += before.size();
    while (count > 0) note[length++] = digits[--count];
    std::memcpy(note + length, after.data(), after.size());
    return length + after.size();
}
