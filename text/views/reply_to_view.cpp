// reply_to_view.cpp -- the view of Reply-To: shown only when it names an address no From field names.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "text/common/ascii_case.h"
#include "text/common/text_view.h"
#include "text/views/address_list.h"
#include "text/views/field_views.h"

namespace {

constexpr std::string_view kFrom = "From";
constexpr std::string_view kReplyTo = "Reply-To";

// Writes the mailbox's bare address as addresses compare to key (at most the
// mailbox's length): what its angle brackets hold (after a source route), or
// the whole mailbox; without comments and the blanks outside quoted strings;
// ASCII letters in lower case. Returns its length.
std::size_t WriteAddressKey(std::string_view body, const MailboxSpan& mailbox, char* key)
{
    std::size_t from = mailbox.start;
    std::size_t to = mailbox.end;
    if (mailbox.angleOpen != kNotFound) {
        from = mailbox.angleOpen + 1;
        to = mailbox.angleClose;
        std::size_t first = from;
        while (first < to && (body[first] == ' ' || body[first] == '\t')) ++first;
        if (first < to && body[first] == '@') {
            const void* colon = std::memchr(body.data() + first, ':', to - first);
            if (colon != nullptr) from = static_cast<std::size_t>(static_cast<const char*>(colon) - body.data()) + 1;
        }
    }
    std::size_t length = 0;
    // Most addresses hold no comment, quote or blank: they are only lowered.
    std::size_t plain = from;
    while (plain < to && body[plain] != '(' && body[plain] != '"' && body[plain] != ' ' && body[plain] != '\t') {
        key[length++] = LowerAscii(body[plain]);
        ++plain;
    }
    std::size_t comments = 0;
    bool quoted = false;
    for (std::size_t i = plain; i < to; ++i) {
        const char c = body[i];
        if (comments > 0) {
            if (c == '\\') ++i;
            else if (c == '(') ++comments;
            else if (c == ')') --comments;
        } else if (quoted) {
            key[length++] = LowerAscii(c);
            if (c == '\\' && i + 1 < to) key[length++] = LowerAscii(body[++i]);
            else if (c == '"') quoted = false;
        } else if (c == '(') {
            comments = 1;
        } else if (c != ' ' && c != '\t') {
            quoted = c == '"';
            key[length++] = LowerAscii(c);
        }
    }
    return length;
}

// FNV-1a.
std::uint32_t HashKey(const char* key, std::size_t length)
{
    std::uint32_t hash = 2166136261u;
    for (std::size_t i = 0; i < length; ++i) hash = (hash ^ static_cast<unsigned char>(key[i])) * 16777619u;
    return hash;
}

struct StoredKey {
    std::uint32_t hash;
    std::size_t offset;  // in keys
    std::size_t length;
};

// A From of a few addresses fits these without a further allocation.
constexpr std::size_t kHeldKeyBytes = 512;
constexpr std::size_t kHeldKeys = 16;

}  // namespace

// Sorted by hash and then bytes, so that a lookup is a binary search and a
// From of many addresses costs no compare of each with each. Past the
// stored keys, keys has room for the key being looked up.
struct FromAddresses {
    char* keys;
    std::size_t keysLength;
    std::size_t keysCapacity;
    StoredKey* stored;
    std::size_t storedCount;
    std::size_t storedCapacity;
    char heldKeys[kHeldKeyBytes];
    StoredKey heldStored[kHeldKeys];
};

void ReleaseFromAddresses(FromAddresses* addresses)
{
    if (addresses == nullptr) return;
    if (addresses->keys != addresses->heldKeys) std::free(addresses->keys);
    if (addresses->stored != addresses->heldStored) std::free(addresses->stored);
    std::free(addresses);
}

namespace {

// Grows block (capacity elements of size bytes, held in place until it
// outgrows held) to hold needed. Returns false when memory runs out.
bool GrowToHold(void*& block, const void* held, std::size_t& capacity, std::size_t needed, std::size_t size)
{
    if (needed <= capacity) return true;
    std::size_t grown = capacity;
    while (grown < needed) {
        if (grown > SIZE_MAX / 2 / size) return false;
        grown *= 2;
    }
    void* moved = block == held ? std::malloc(grown * size) : std::realloc(block, grown * size);
    if (moved == nullptr) return false;
    if (block == held) std::memcpy(moved, held, capacity * size);
    block = moved;
    capacity = grown;
    return true;
}

// Room in from.keys past the stored keys for a key of up to length bytes.
char* RoomForKey(FromAddresses& from, std::size_t length)
{
    void* keys = from.keys;
    if (!GrowToHold(keys, from.heldKeys, from.keysCapacity, from.keysLength + length, 1)) return nullptr;
    from.keys = static_cast<char*>(keys);
    return from.keys + from.keysLength;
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
    void* stored = from.stored;
    char* key = RoomForKey(from, mailbox.end - mailbox.start);
    if (key == nullptr || !GrowToHold(stored, from.heldStored, from.storedCapacity, from.storedCount + 1,
                                      sizeof(StoredKey))) {
        reading.failed = true;
        return false;
    }
    from.stored = static_cast<StoredKey*>(stored);
    const std::size_t length = WriteAddressKey(reading.body, mailbox, key);
    from.stored[from.storedCount++] = StoredKey{HashKey(key, length), from.keysLength, length};
    from.keysLength += length;
    return true;
}

// The order of a stored key against the key of hash at key: below 0, 0 or
// above 0.
int Compare(const FromAddresses& from, const StoredKey& stored, std::uint32_t hash, const char* key,
            std::size_t length)
{
    if (stored.hash != hash) return stored.hash < hash ? -1 : 1;
    const std::size_t common = stored.length < length ? stored.length : length;
    const int order = std::memcmp(from.keys + stored.offset, key, common);
    if (order != 0) return order;
    return stored.length == length ? 0 : stored.length < length ? -1 : 1;
}

// The addresses of every From field of the header, or null when memory ran
// out. A From that cannot be read names none.
FromAddresses* ReadFromAddresses(const FieldViewInput& input)
{
    FromAddresses* from = static_cast<FromAddresses*>(std::malloc(sizeof(FromAddresses)));
    if (from == nullptr) return nullptr;
    from->keys = from->heldKeys;
    from->keysLength = 0;
    from->keysCapacity = kHeldKeyBytes;
    from->stored = from->heldStored;
    from->storedCount = 0;
    from->storedCapacity = kHeldKeys;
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
    std::sort(from->stored, from->stored + from->storedCount, [from](const StoredKey& a, const StoredKey& b) {
        return Compare(*from, a, b.hash, from->keys + b.offset, b.length) < 0;
    });
    return from;
}

struct ReplyToReading {
    FromAddresses* from;
    std::string_view body;
    bool namesOther;  // a mailbox no From names, or no room to look it up
};

bool CheckReplyToAddress(const MailboxSpan& mailbox, void* context)
{
    ReplyToReading& reading = *static_cast<ReplyToReading*>(context);
    const FromAddresses& from = *reading.from;
    char* key = RoomForKey(*reading.from, mailbox.end - mailbox.start);
    if (key == nullptr) {
        reading.namesOther = true;
        return false;
    }
    const std::size_t length = WriteAddressKey(reading.body, mailbox, key);
    // "<>" names no address a reply could go to instead, as an empty group
    // names none.
    if (length == 0) return true;
    const std::uint32_t hash = HashKey(key, length);
    std::size_t low = 0;
    std::size_t high = from.storedCount;
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        const int order = Compare(from, from.stored[middle], hash, key, length);
        if (order == 0) return true;
        if (order < 0) low = middle + 1;
        else high = middle;
    }
    reading.namesOther = true;
    return false;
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
const FieldView kReplyToView{&DisplayOptions::sender, true, false, 0, PickDifferentReplyTo, nullptr, nullptr, nullptr};
