// address_list.h -- the mailboxes of an address field, and a long one shown as its first few and the count of the rest.
#pragma once

#include <cstddef>
#include <string_view>

#include "text/common/byte_scan.h"

// The addresses shortLists shows: listLength when it is 1..99, else 3.
int ShownAddressCount(int listLength);

// The mailboxes of an address field body: the parts between the commas
// that stand outside a quoted string ("...", a backslash taking the next byte
// as it is), outside a comment ((...), nested, the same backslash rule) and
// outside angle brackets (<...>, so a source route's commas do not split);
// a ";" there ends a part like a comma (the one that closes a group, and the
// one some mailers write between addresses). A group's name, up to its ":",
// is no part of its first member; a part of only spaces, tabs and comments
// is no mailbox, so an empty group counts none, and neither does a comment
// after a group's ";" or between two commas.
struct MailboxSpan {
    std::size_t start;       // after the "," or ";" before it, or the group's ":"
    std::size_t end;         // at the "," or ";" after it, or the body's end
    std::size_t angleOpen;   // its last "<", or kNotFound
    std::size_t angleClose;  // the ">" that closes it
};

// Hands take(mailbox, context) each mailbox of body in order, until take
// returns false. Returns 1 when body was read to its end, 0 when take stopped
// it, -1 when a quoted string, comment or bracket is left open or closed
// without being opened (take may have had mailboxes before that was seen).
int ReadMailboxes(std::string_view body, bool (*take)(const MailboxSpan& mailbox, void* context), void* context);

// Where a shortened address field body ends.
struct AddressCut {
    std::size_t end;  // the "," or ";" that ends the shown-th mailbox, in body
    int rest;         // the mailboxes counted after it, at least 1
};

// Finds the cut of body after its first shown mailboxes (shown >= 1).
// Returns 1 and fills cut when body has more mailboxes than that; 0 when it
// has no more, or when ReadMailboxes finds it unbalanced (the field is then
// shown whole).
int FindAddressCut(std::string_view body, int shown, AddressCut& cut);

// Room enough for any count note.
constexpr std::size_t kAddressCountCapacity = 24;

// Writes the note after a shortened list, " and K more" in English, else
// " 他K件" in code page 932, into note (kAddressCountCapacity bytes). Returns
// its length.
std::size_t WriteAddressCount(int rest, bool english, char* note);
