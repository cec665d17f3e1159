// address_list.h -- a long address field shown as its first few addresses and the count of the rest.
#pragma once

#include <cstddef>
#include <string_view>

// The addresses shortLists shows: listLength when it is 1..99, else 3.
int ShownAddressCount(int listLength);

// Where a shortened address field body ends. The body's items are the parts
// between the commas that stand outside a quoted string ("...", a backslash
// taking the next byte as it is), outside a comment ((...), nested, the same
// backslash rule) and outside angle brackets (<...>, so a source route's
// commas do not split); an item of only spaces and tabs is not counted.
struct AddressCut {
    std::size_t end;  // the comma that ends the shown-th item, in body
    int rest;         // the items counted after it, at least 1
};

// Finds the cut of body after its first shown items (shown >= 1). Returns 1
// and fills cut when body has more items than that; 0 when it has no more,
// or when a quoted string, comment or bracket is left open or closed
// without being opened (the field is then shown whole).
int FindAddressCut(std::string_view body, int shown, AddressCut& cut);

// Room enough for any count note.
constexpr std::size_t kAddressCountCapacity = 24;

// Writes the note after a shortened list, " and K more" in English, else
// " 他K件" in code page 932, into note (kAddressCountCapacity bytes). Returns
// its length.
std::size_t WriteAddressCount(int rest, bool english, char* note);
