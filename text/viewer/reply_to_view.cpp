// reply_to_view.cpp -- the view of Reply-To: shown only when it names an address no From field names.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "text/common/ascii_case.h"
#include "text/common/text_view.h"
#include "text/viewer/address_list.h"
#include "text/viewer/field_views.h"

namespace {

constexpr std::string_view kFrom = "From";
constexpr std::string_view kReplyTo = "Reply-To";

// The bytes of a mailbox's addr-spec as addresses compare: what its angle
// brackets hold (after a source route), or the whole mailbox; without
// comments and the blanks outside quoted strings; ASCII letters in lower case.
struct KeyCursor {
    std::string_view body;
    std::size_t at;
    std::size_t end;
    std::size_t comments;
    bool quoted;
    bool escaped;
};

KeyCursor KeyOf(std::string_view body, const MailboxSpan& mailbox)
{
    KeyCursor key{body, mailbox.start, mailbox.end, 0, false, false};
    if (mailbox.angleOpen == kNotFound) return key;
    key.at = mailbox.angleOpen + 1;
    key.end = mailbox.angleClose;
    std::size_t first = key.at;
    while (first < key.end && (body[first] == ' ' || body[first] == '\t')) ++first;
    if (first < key.end && body[first] == '@') {
        const void* colon = std::memchr(body.data() + first, ':', key.end - first);
        if (colon != nullptr) key.at = static_cast<std::size_t>(static_cast<const char*>(colon) - body.data()) + 1;
    }
    return key;
}

// The key's next byte, or -1 at its end.
int NextKeyByte(KeyCursor& key)
{
    while (key.at < key.end) {
        const char c = key.body[key.at++];
        if (key.comments > 0) {
            if (c == '\\') ++key.at;
            else if (c == '(') ++key.comments;
            else if (c == ')') --key.comments;
        } else if (key.escaped) {
            key.escaped = false;
            return static_cast<unsigned char>(LowerAscii(c));
        } else if (key.quoted) {
            if (c == '\\') key.escaped = true;
            else if (c == '"') key.quoted = false;
            return static_cast<unsigned char>(LowerAscii(c));
        } else if (c == '"') {
            key.quoted = true;
            return c;
        } else if (c == '(') {
            key.comments = 1;
        } else if (c != ' ' && c != '\t') {
            return static_cast<unsigned char>(LowerAscii(c));
        }
    }
    return -1;
}

// FNV-1a over the key's bytes.
std::uint32_t HashKey(KeyCursor key)
{
    std::uint32_t hash = 2166136261u;
    for (int byte = NextKeyByte(key); byte >= 0; byte = NextKeyByte(key))
        hash = (hash ^ static_cast<std::uint32_t>(byte)) * 16777619u;
    return hash;
}

struct StoredKey {
    std::uint32_t hash;
    std::size_t offset;  // in keys
    std::size_t length;
};

}  // namespace

// Sorted by hash and then bytes, so that a lookup is a binary search and a
// From of many addresses costs no compare of each with each.
struct FromAddresses {
    char* keys;
    std::size_t keysLength;
    std::size_t keysCapacity;
    StoredKey* stored;
    std::size_t storedCount;
    std::size_t storedCapacity;
};

void ReleaseFromAddresses(FromAddresses* addresses)
{
    if (addresses == nullptr) return;
    std::free(addresses->keys);
    std::free(addresses->stored);
    std::free(addresses);
}

namespace {

// Grows block (of capacity elements of size bytes) to hold needed. Returns
// false when memory runs out.
bool GrowToHold(void*& block, std::size_t& capacity, std::size_t needed, std::size_t size)
{
    if (needed <= capacity) return true;
    std::size_t grown = capacity < 64 ? 64 : capacity;
    while (grown < needed) {
        if (grown > SIZE_MAX / 2 / size) return false;
        grown *= 2;
    }
    void* moved = std::realloc(block, grown * size);
    if (moved == nullptr) return false;
    block = moved;
    capacity = grown;
    return true;
}

struct FromReading {
    FromAddresses* addresses;
    std::string_view body;  // the From field's, which the mailboxes lie in
    bool failed;            // memory ran out
};

bool StoreFromAddress(const MailboxSpan& mailbox, void* context)
{
    FromReading& reading = *static_cast<FromReading*>(context);
    FromAddresses& from = *reading.addresses;
    void* keys = from.keys;
    void* stored = from.stored;
    // A key is never longer than its mailbox.
    const bool held = GrowToHold(keys, from.keysCapacity, from.keysLength + (mailbox.end - mailbox.start), 1) &&
                      GrowToHold(stored, from.storedCapacity, from.storedCount + 1, sizeof(StoredKey));
    from.keys = static_cast<char*>(keys);
    from.stored = static_cast<StoredKey*>(stored);
    if (!held) {
        reading.failed = true;
        return false;
    }
    KeyCursor key = KeyOf(reading.body, mailbox);
    StoredKey& entry = from.stored[from.storedCount++];
    entry = StoredKey{HashKey(key), from.keysLength, 0};
    for (int byte = NextKeyByte(key); byte >= 0; byte = NextKeyByte(key))
        from.keys[from.keysLength + entry.length++] = static_cast<char>(byte);
    from.keysLength += entry.length;
    return true;
}

// Orders stored keys by hash, then by their bytes.
bool StoredBefore(const FromAddresses& from, const StoredKey& a, const StoredKey& b)
{
    if (a.hash != b.hash) return a.hash < b.hash;
    const std::size_t common = a.length < b.length ? a.length : b.length;
    const int order = std::memcmp(from.keys + a.offset, from.keys + b.offset, common);
    return order != 0 ? order < 0 : a.length < b.length;
}

// The addresses of every From field of the header, or null when memory ran
// out. A From that cannot be read names none.
FromAddresses* ReadFromAddresses(const FieldViewInput& input)
{
    FromAddresses* from = static_cast<FromAddresses*>(std::calloc(1, sizeof(FromAddresses)));
    if (from == nullptr) return nullptr;
    for (int i = 0; i < input.count; ++i) {
        if (!HasFieldName(input.lines[i], kFrom)) continue;
        const std::string_view field = ReadWholeField(input, i);
        FromReading reading{from, TailFrom(field, kFrom.size() + 1), field.empty()};
        const std::size_t keysBefore = from->keysLength;
        const std::size_t storedBefore = from->storedCount;
        if (!reading.failed && ReadMailboxes(reading.body, StoreFromAddress, &reading) < 0) {
            from->keysLength = keysBefore;
            from->storedCount = storedBefore;
        }
        if (reading.failed) {
            ReleaseFromAddresses(from);
            return nullptr;
        }
    }
    std::sort(from->stored, from->stored + from->storedCount,
              [from](const StoredKey& a, const StoredKey& b) { return StoredBefore(*from, a, b); });
    return from;
}

// The order of a stored key against the key of hash read by cursor: below
// 0, 0 or above 0.
int CompareWithKey(const FromAddresses& from, const StoredKey& stored, std::uint32_t hash, KeyCursor key)
{
    if (stored.hash != hash) return stored.hash < hash ? -1 : 1;
    for (std::size_t i = 0;; ++i) {
        const int byte = NextKeyByte(key);
        if (i == stored.length) return byte < 0 ? 0 : -1;
        if (byte < 0) return 1;
        const int own = static_cast<unsigned char>(from.keys[stored.offset + i]);
        if (own != byte) return own < byte ? -1 : 1;
    }
}

bool NamedByFrom(const FromAddresses& from, const KeyCursor& key)
{
    const std::uint32_t hash = HashKey(key);
    std::size_t low = 0;
    std::size_t high = from.storedCount;
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        const int order = CompareWithKey(from, from.stored[middle], hash, key);
        if (order == 0) return true;
        if (order < 0) low = middle + 1;
        else high = middle;
    }
    return false;
}

struct ReplyToReading {
    const FromAddresses* from;
    std::string_view body;
    bool namesOther;  // a mailbox no From names
};

bool CheckReplyToAddress(const MailboxSpan& mailbox, void* context)
{
    ReplyToReading& reading = *static_cast<ReplyToReading*>(context);
    reading.namesOther = !NamedByFrom(*reading.from, KeyOf(reading.body, mailbox));
    return !reading.namesOther;
}

// A Reply-To that only repeats From says nothing a reader needs; one that
// names another address says where a reply would go instead. What cannot be
// read, or read for lack of memory, is shown.
int PickDifferentReplyTo(const FieldViewInput& input, int index)
{
    FieldViewMemory& memory = *input.memory;
    if (!memory.fromRead) {
        memory.fromAddresses = ReadFromAddresses(input);
        memory.fromRead = true;
    }
    if (memory.fromAddresses == nullptr) return index;
    const std::string_view field = ReadWholeField(input, index);
    if (field.empty()) return index;
    ReplyToReading reading{memory.fromAddresses, TailFrom(field, kReplyTo.size() + 1), false};
    const int read = ReadMailboxes(reading.body, CheckReplyToAddress, &reading);
    return read < 0 || reading.namesOther ? index : kHiddenLine;
}

}  // namespace

// Read whole for its addresses; shown as the other switches say.
const FieldView kReplyToView{&DisplayOptions::sender, true, false, 0, PickDifferentReplyTo, nullptr, nullptr};
