// address_words_view.cpp -- the decoding of an address field: a decoded name stays a name, an address stays as stored.
//
// A name's encoded words may decode into text that reads as address syntax
// ("Support <help@bank.example>", "Doe, John"), so that the shown line would
// read as more mailboxes, or other ones, than the field holds. Such a run of
// decoded words is shown quoted, as an address field must write it. And an
// address can hold no encoded word at all: one written inside "<...>", or in
// a run that holds an "@" of its own, is a spoofing trick, so that run is
// shown as stored.
#include <cstdint>
#include <cstring>

#include "text/decode/encoded_words.h"
#include "text/decode/raw_text.h"
#include "text/views/field_views.h"

namespace {

// What each byte is to the reading below: every byte of a field is looked
// up once, so the kinds are one table.
enum : std::uint8_t {
    kQuoting = 1,       // " ( ) and the backslash: quoted strings and comments
    kSeparator = 2,     // , ; : end a run, outside quotes and comments
    kOpenBracket = 4,   // <
    kBlank = 8,         // space and tab end a run
    kAt = 16,           // @
    kWordStart = 32,    // = may start an encoded word
    kEightBit = 64,     // may start a two-byte character, or is ESC
    kNameSpecial = 128, // a decoded name holding one is quoted
};

struct ByteKinds {
    std::uint8_t kinds[256];
};

constexpr ByteKinds MakeByteKinds()
{
    ByteKinds table{};
    for (int b = 0x80; b < 256; ++b) table.kinds[b] = kEightBit;
    table.kinds[0x1B] = kEightBit;
    for (char c : {'"', '(', ')', '\\'}) table.kinds[static_cast<unsigned char>(c)] |= kQuoting;
    for (char c : {',', ';', ':'}) table.kinds[static_cast<unsigned char>(c)] |= kSeparator;
    table.kinds[static_cast<unsigned char>('<')] |= kOpenBracket;
    table.kinds[static_cast<unsigned char>(' ')] |= kBlank;
    table.kinds[static_cast<unsigned char>('\t')] |= kBlank;
    table.kinds[static_cast<unsigned char>('@')] |= kAt;
    table.kinds[static_cast<unsigned char>('=')] |= kWordStart;
    for (char c : {'"', ',', ';', ':', '<', '>', '@', '(', ')', '[', ']', '\\'})
        table.kinds[static_cast<unsigned char>(c)] |= kNameSpecial;
    return table;
}

constexpr ByteKinds kByteKinds = MakeByteKinds();

inline std::uint8_t KindOf(char c)
{
    return kByteKinds.kinds[static_cast<unsigned char>(c)];
}

// The lead bytes of a code page the client may show text in: a trail byte
// may be "@" or a backslash, which must not be read as one.
struct LeadBytes {
    bool lead[256];
};

constexpr LeadBytes MakeLeadBytes(int codePage)
{
    LeadBytes table{};
    for (int b = 0x81; b <= 0xFE; ++b)
        table.lead[b] = codePage == 932 ? b <= 0x9F || (b >= 0xE0 && b <= 0xFC) : codePage != 0;
    return table;
}

constexpr LeadBytes kLeadBytes932 = MakeLeadBytes(932);
constexpr LeadBytes kLeadBytesDoubleByte = MakeLeadBytes(936);  // 936, 949 and 950 alike
constexpr LeadBytes kNoLeadBytes = MakeLeadBytes(0);

const LeadBytes& LeadBytesOf(int codePage)
{
    if (codePage == 932) return kLeadBytes932;
    return codePage == 936 || codePage == 949 || codePage == 950 ? kLeadBytesDoubleByte : kNoLeadBytes;
}

// Whether text[i] and the byte after it, before end, are one two-byte
// character.
inline bool IsPairAt(const LeadBytes& leads, const char* text, std::size_t i, std::size_t end)
{
    return leads.lead[static_cast<unsigned char>(text[i])] && i + 1 < end &&
           static_cast<unsigned char>(text[i + 1]) >= 0x40;
}

// Whether an encoded word's form holds a byte an address field's syntax
// reads (" ( ) , : ; < > or a backslash): RFC 2047 lets none of them into a
// word in a name or a comment, and the word would hide it from the syntax,
// so such a word stays as written.
bool HoldsAddressSyntax(std::string_view word)
{
    // A B word's text is base64 digits: only its charset can hold any.
    const std::size_t charsetEnd = word.find('?', 2);
    const bool isB = word[charsetEnd + 1] == 'B' || word[charsetEnd + 1] == 'b';
    const std::size_t checked = isB ? charsetEnd : word.size();
    unsigned syntax = 0;
    for (std::size_t i = 2; i < checked; ++i) syntax |= KindOf(word[i]) & (kQuoting | kSeparator | kOpenBracket);
    return syntax != 0 || std::memchr(word.data(), '>', checked) != nullptr;
}

// The quoted strings and comments of the shown text, followed as it is
// written: decoded words change nothing of them (their output is made so),
// the other text is the field's own syntax.
struct ShownSyntax {
    const LeadBytes* leads;
    int codePage;  // the one written
    bool quoted;
    int comments;
    bool escaped;               // a backslash in a quote or comment takes the next byte
    bool openQuoteHeldSpecial;  // decoded words inside the quote still open held a special
    const char* readTo;         // the shown text is followed up to here
    char* out;                  // the shown body's start
    std::size_t partAt;         // where the part being decoded starts in the body
};

void FollowShownText(ShownSyntax& shown, const char* to)
{
    const char* p = shown.readTo;
    if (p >= to) return;
    const std::size_t length = static_cast<std::size_t>(to - p);
    // In locals: the text written could otherwise be the state itself.
    bool quoted = shown.quoted;
    int comments = shown.comments;
    bool escaped = shown.escaped;
    bool heldSpecial = shown.openQuoteHeldSpecial;
    for (std::size_t i = 0; i < length; ++i) {
        if ((KindOf(p[i]) & (kQuoting | kEightBit)) == 0 && !escaped) continue;
        const char c = p[i];
        if (escaped) {
            escaped = false;
        } else if (IsPairAt(*shown.leads, p, i, length)) {
            ++i;
        } else if (quoted) {
            if (c == '\\') escaped = true;
            else if (c == '"') quoted = heldSpecial = false;
        } else if (comments > 0) {
            if (c == '\\') escaped = true;
            else if (c == '(') ++comments;
            else if (c == ')') --comments;
        } else if (c == '"') {
            quoted = true;
        } else if (c == '(') {
            comments = 1;
        }
    }
    shown.quoted = quoted;
    shown.comments = comments;
    shown.escaped = escaped;
    shown.openQuoteHeldSpecial = heldSpecial;
    shown.readTo = to;
}

// Whether byte c of a run of decoded words needs a backslash where the run
// stands: in a comment its parentheses and backslashes, elsewhere (quoted,
// or about to be) its quotes and backslashes.
inline bool NeedsEscape(char c, bool inComment)
{
    return c == '\\' || (inComment ? c == '(' || c == ')' : c == '"');
}

// A run of decoded words as it is shown: outside a quote or comment, quoted
// when it holds a name special; its bytes escaped as where it stands needs.
// Grows in place, within the decoder's room for the body's bytes read so
// far, so that the rest still has the room the decoder counts on; when that
// cannot hold it (it always can: the room is at least two bytes for each
// byte read, no word's bytes become more than twice as many, escapes
// included, and a word's "=?", "?" and "?=" are room for the quotes), the
// run stays as decoded.
std::size_t ShowDecodedRun(char* text, std::size_t length, std::size_t readTo, void* context)
{
    ShownSyntax& shown = *static_cast<ShownSyntax*>(context);
    FollowShownText(shown, text);
    const bool inComment = shown.comments > 0 && !shown.quoted;
    bool special = false;
    std::size_t escapes = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const std::uint8_t kind = KindOf(text[i]);
        if ((kind & (kNameSpecial | kEightBit)) == 0) continue;
        if (IsPairAt(*shown.leads, text, i, length)) {
            ++i;
            continue;
        }
        special = special || (kind & kNameSpecial) != 0;
        escapes += NeedsEscape(text[i], inComment);
    }
    const bool quote = special && !shown.quoted && !inComment;
    if (special && shown.quoted) shown.openQuoteHeldSpecial = true;
    const std::size_t grown = length + escapes + (quote ? 2 : 0);
    char* const roomEnd = shown.out + DecodedBodyCapacity(shown.partAt + readTo, shown.codePage);
    if (grown == length || roomEnd < text || grown > static_cast<std::size_t>(roomEnd - text)) {
        shown.readTo = text + length;
        return length;
    }
    // The run moves to the room's end and is written back from its start:
    // the writing never overtakes the reading.
    char* from = roomEnd - length;
    std::memmove(from, text, length);
    std::size_t at = 0;
    if (quote) text[at++] = '"';
    for (std::size_t i = 0; i < length; ++i) {
        if (IsPairAt(*shown.leads, from, i, length)) {
            text[at++] = from[i++];
            text[at++] = from[i];
            continue;
        }
        if (NeedsEscape(from[i], inComment)) text[at++] = '\\';
        text[at++] = from[i];
    }
    if (quote) text[at++] = '"';
    shown.readTo = text + at;
    return at;
}

std::size_t DecodeAddressField(std::string_view body, const FieldViewInput& input, const TextConverter& converter,
                               DecodeScratch scratch, char* out)
{
    // Without a word there is nothing to quote or keep from decoding.
    const char* firstWord = nullptr;
    for (const char* at = body.data(); (at = static_cast<const char*>(std::memchr(
                                            at, '=', static_cast<std::size_t>(body.data() + body.size() - at)))) != nullptr;
         ++at) {
        if (at + 1 < body.data() + body.size() && at[1] == '?') {
            firstWord = at;
            break;
        }
    }
    if (firstWord == nullptr) return DecodeEncodedWords(body, input.display->codePage, converter, scratch, out);

    const int codePage = input.display->codePage;
    const LeadBytes& leads = LeadBytesOf(codePage);
    ShownSyntax shown{&leads, codePage, false, 0, false, false, out, out, 0};
    const FieldPartDecoding how{codePage, ChooseRawReading(body, codePage), ShowDecodedRun, &shown};
    std::size_t written = 0;
    std::size_t decodedTo = 0;
    const auto decodeUpTo = [&](std::size_t to) {
        if (to <= decodedTo) return;
        shown.partAt = decodedTo;
        written += DecodeFieldPart(std::string_view(body.data() + decodedTo, to - decodedTo), converter, scratch,
                                   out + written, how);
        decodedTo = to;
    };
    const auto storeUpTo = [&](std::size_t from, std::size_t to) {
        decodeUpTo(from);
        if (from < decodedTo) from = decodedTo;
        if (to <= from) return;
        written += ConvertRawStretch(how.reading, std::string_view(body.data() + from, to - from), codePage,
                                     converter, scratch.units, out + written);
        decodedTo = to;
    };

    // The body is read as an address field's syntax. Runs are the stretches
    // without white space (an encoded word, spaces and all, counts as one
    // part of a run) between list separators; a run that holds both a word
    // and an "@" outside its words is stored, like whatever "<...>" holds,
    // and like a word that holds address syntax.
    const bool rawIsStoredCodePage = how.reading == RawReading::AsStored;
    const bool rawIsJis = how.reading == RawReading::Iso2022Jp;
    bool quoted = false;
    int comments = 0;
    bool shiftedJis = false;  // raw ISO-2022-JP's two-byte bytes say nothing of the syntax
    std::size_t runStart = 0;
    bool runHasWord = false;
    bool runHasAt = false;
    std::size_t plainUntil = 0;  // a word's form that stays as written: no word starts inside it
    const auto endRun = [&](std::size_t at, std::size_t next) {
        if (runHasWord && runHasAt) storeUpTo(runStart, at);
        runStart = next;
        runHasWord = runHasAt = false;
    };
    for (std::size_t i = 0; i < body.size(); ++i) {
        const std::uint8_t kind = KindOf(body[i]);
        // Plain bytes say nothing, shifted or not.
        if (kind == 0) continue;
        const unsigned char c = static_cast<unsigned char>(body[i]);
        if (rawIsJis && c == 0x1B && i + 1 < body.size()) {
            shiftedJis = body[i + 1] == '$';
            ++i;
            continue;
        }
        if (shiftedJis) continue;
        if (rawIsStoredCodePage && IsPairAt(leads, body.data(), i, body.size())) {
            ++i;
            continue;
        }
        if (c == '=' && i >= plainUntil) {
            const std::size_t end = EncodedWordEnd(body, i);
            if (end != 0 && !HoldsAddressSyntax(std::string_view(body.data() + i, end - i))) {
                runHasWord = true;
                i = end - 1;
                continue;
            }
            if (end != 0) {
                storeUpTo(i, end);
                plainUntil = end;
            }
        }
        if (quoted || comments > 0) {
            if (c == '\\') ++i;
            else if (quoted && c == '"') quoted = false;
            else if (!quoted && c == '(') ++comments;
            else if (!quoted && c == ')') --comments;
        } else if (c == '"') {
            quoted = true;
        } else if (c == '(') {
            comments = 1;
        } else if (c == '<') {
            endRun(i, i);
            const void* close = std::memchr(body.data() + i, '>', body.size() - i);
            const std::size_t end =
                close == nullptr ? body.size() : static_cast<std::size_t>(static_cast<const char*>(close) - body.data()) + 1;
            storeUpTo(i, end);
            runStart = end;
            i = end - 1;
            continue;
        } else if ((kind & kSeparator) != 0) {
            endRun(i, i + 1);
            continue;
        }
        if ((kind & kBlank) != 0) endRun(i, i + 1);
        else if (c == '@') runHasAt = true;
    }
    endRun(body.size(), body.size());
    decodeUpTo(body.size());

    // A quote left open over a decoded special is closed, so that what
    // follows it cannot pass for an address either.
    FollowShownText(shown, out + written);
    if (shown.quoted && shown.openQuoteHeldSpecial && !shown.escaped && written < DecodedBodyCapacity(body.size(), codePage))
        out[written++] = '"';
    return written;
}

}  // namespace

// Any field of an address's name, in any case, with decode.
const FieldView kAddressWordsView{&DisplayOptions::decode, true, false, 0, nullptr, nullptr, nullptr,
                                  DecodeAddressField};
