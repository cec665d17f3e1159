// fuzz_viewer_block.cpp -- the viewer block built from a fuzzed selection and
// header, checked against the rules it is built by, as it is, with names
// matched regardless of letter case and Date fields given the reader's time,
// with long address lists shortened, with the sender's lines shown
// briefly, and with address fields decoded; a chosen name ending in "*"
// stands for the fields it begins.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/stand_in_converter.h"
#include "settings/header_selection.h"
#include "tests/support/fake_host.h"
#include "tests/support/fixed_clock.h"
#include "text/date/mail_date.h"
#include "text/header/header_lines.h"
#include "text/viewer/viewer_block.h"

namespace {

constexpr std::string_view kCrlf = "\r\n";
constexpr std::size_t npos = std::string_view::npos;

// Byte 0: bits 0-2 the number of names (modulo 5), bit 3 showMissing, bit 4
// makes one host allocation fail, bits 5-7 which one (0 = the first). Then per
// name a length byte (its low 7 bits) and that many bytes; a name ends at its
// first NUL, CR or LF, as a name read from the settings file would. The rest
// is the header, NULs and all.
struct Input {
    std::vector<std::string> names;
    bool showMissing = false;
    int failAllocationAt = -1;
    std::string_view header;
};

Input ReadInput(std::string_view bytes)
{
    Input input;
    const std::string_view flagBytes = TakeBytes(bytes, 1);
    const unsigned flags = flagBytes.empty() ? 0 : static_cast<unsigned char>(flagBytes[0]);
    input.showMissing = (flags & 0x08) != 0;
    if ((flags & 0x10) != 0) input.failAllocationAt = static_cast<int>(flags >> 5);
    for (unsigned i = 0; i < (flags & 0x07) % 5; ++i) {
        const std::string_view lengthByte = TakeBytes(bytes, 1);
        const std::size_t length = lengthByte.empty() ? 0 : static_cast<unsigned char>(lengthByte[0]) & 0x7F;
        const std::string_view name = TakeBytes(bytes, length);
        input.names.emplace_back(name.substr(0, name.find_first_of(std::string_view("\0\r\n", 3))));
    }
    input.header = bytes;
    return input;
}

// What the viewer may show of a header: its non-empty lines between CRLFs,
// up to its first NUL, every one of them; and where the split ends a line
// with a NUL: each CRLF it reaches up to the 64th non-empty line.
struct ReferenceSplit {
    std::vector<std::string_view> lines;
    std::vector<std::size_t> endedAt;
};

ReferenceSplit SplitAsTheViewerMay(std::string_view header)
{
    header = header.substr(0, header.find('\0'));
    ReferenceSplit split;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = header.find(kCrlf, start);
        const std::string_view line = header.substr(start, end == npos ? npos : end - start);
        if (end != npos && split.lines.size() < static_cast<std::size_t>(kMaxHeaderLines)) split.endedAt.push_back(end);
        if (!line.empty()) split.lines.push_back(line);
        if (end == npos) break;
        start = end + kCrlf.size();
    }
    return split;
}

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameByte(char a, char b, bool ignoreCase)
{
    return ignoreCase ? LowerAscii(a) == LowerAscii(b) : a == b;
}

// The field name is what stands before the first ":"; the chosen name must
// begin with it, byte for byte (with ignoreCase, ASCII letters in either case).
// A name ending in "*" is a pattern: the field name must begin with what
// stands before the "*", and a line that begins with a space or a tab is no
// field of it; a pattern holding ":", a space or a tab before its "*"
// matches nothing.
bool Matches(std::string_view line, std::string_view name, bool ignoreCase)
{
    const std::size_t colon = line.find(':');
    if (colon == npos) return false;
    if (!name.empty() && name.back() == '*') {
        const std::string_view lead = name.substr(0, name.size() - 1);
        if (lead.find_first_of(": \t") != npos || line[0] == ' ' || line[0] == '\t' || colon < lead.size())
            return false;
        for (std::size_t i = 0; i < lead.size(); ++i)
            if (!SameByte(lead[i], line[i], ignoreCase)) return false;
        return true;
    }
    if (name.size() < colon) return false;
    for (std::size_t i = 0; i < colon; ++i)
        if (!SameByte(name[i], line[i], ignoreCase)) return false;
    return true;
}

std::string Placeholder(std::string_view name)
{
    return std::string(name) + ": ";
}

// The block's lines in order, each without its CRLF, up to the closing empty
// line; false when the block is not such a sequence.
bool SplitBlock(std::string_view block, std::vector<std::string_view>& lines)
{
    for (;;) {
        const std::size_t end = block.find(kCrlf);
        if (end == npos) return false;
        if (end == 0) return block.size() == kCrlf.size();
        lines.push_back(block.substr(0, end));
        block.remove_prefix(end + kCrlf.size());
    }
}

// With localdate (the pass regardless of case): a line whose field name is
// "Date" in any case, and whose body reads as a date in another offset than
// the reader's (Tokyo, +0900), is shown with the Tokyo time after it.
std::string ShownLine(std::string_view line, bool withLocalDate)
{
    std::string shown(line);
    if (!withLocalDate || line.size() < 5 || line[4] != ':') return shown;
    for (std::size_t i = 0; i < 4; ++i)
        if (LowerAscii(line[i]) != "date"[i]) return shown;
    MailDate date;
    if (ParseMailDate(line.substr(5), date) < 0 || date.offsetMinutes == 540) return shown;
    const std::time_t tokyo = static_cast<std::time_t>(date.instant + 9 * 3600);
    std::tm parts{};
    gmtime_r(&tokyo, &parts);
    char note[64];
    std::snprintf(note, sizeof note, " (%04d/%02d/%02d %02d:%02d)", parts.tm_year + 1900, parts.tm_mon + 1,
                  parts.tm_mday, parts.tm_hour, parts.tm_min);
    return shown + note;
}

// With shortlists (the third pass): an address field, by the line's own name
// in any case, is joined with the continuation lines after it and, past two
// items, cut after the second with the count of the rest. Items part at the
// commas and semicolons outside every "...", (...) and <...>, kept on a stack
// of what is open; a backslash in a quote or a comment escapes the next byte.
// A group's name, up to a ":" outside them, is no part of its item, and an
// item with nothing but blanks outside its comments is none.
bool IsAddressName(std::string_view name)
{
    static const char* const kNames[] = {"from", "sender", "reply-to", "to", "cc", "bcc", "resent-from",
                                         "resent-sender", "resent-to", "resent-cc", "resent-bcc"};
    std::string lower(name);
    for (char& c : lower) c = LowerAscii(c);
    for (const char* known : kNames)
        if (lower == known) return true;
    return false;
}

constexpr int kListedItems = 2;

// The line's own field name, lower case; empty without a ":".
std::string OwnName(std::string_view line)
{
    const std::size_t colon = line.find(':');
    std::string lower(line.substr(0, colon == npos ? 0 : colon));
    for (char& c : lower) c = LowerAscii(c);
    return lower;
}

// The field that starts at split.lines[index], with the continuation lines
// after it.
std::string WholeField(const ReferenceSplit& split, std::size_t index)
{
    std::string line(split.lines[index]);
    for (std::size_t next = index + 1;
         next < split.lines.size() && (split.lines[next][0] == ' ' || split.lines[next][0] == '\t'); ++next)
        line += split.lines[next];
    return line;
}

struct ModelMailbox {
    std::size_t start;
    std::size_t end;
    std::size_t angleOpen;  // npos without brackets
    std::size_t angleClose;
};

// The mailboxes of an address field body (with withBlank, the items of
// white space alone too); false when something is left open or closed
// without being opened.
bool ModelMailboxes(const std::string& body, std::vector<ModelMailbox>& mailboxes, bool withBlank = false)
{
    std::vector<char> open;
    ModelMailbox item{0, 0, npos, npos};
    bool holdsMailbox = false;  // a byte other than a blank outside the item's comments
    const auto finish = [&](std::size_t end) {
        item.end = end;
        if (withBlank || holdsMailbox) mailboxes.push_back(item);
        item = ModelMailbox{end + 1, 0, npos, npos};
        holdsMailbox = false;
    };
    for (std::size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        const char top = open.empty() ? '\0' : open.back();
        if (top == '"' || top == '(') {
            if (c == '\\') ++i;
            else if (top == '"' && c == '"') open.pop_back();
            else if (top == '(' && c == '(') open.push_back('(');
            else if (top == '(' && c == ')') open.pop_back();
            continue;
        }
        const bool separates = top == '\0' && (c == ',' || c == ';' || c == ':');
        if (c != '(' && c != ' ' && c != '\t' && !separates) holdsMailbox = true;
        if (c == '"' || c == '(') {
            open.push_back(c);
        } else if (c == '<' && top == '<') {
            return false;
        } else if (c == '<') {
            open.push_back('<');
            item.angleOpen = i;
        } else if (c == '>' && top != '<') {
            return false;
        } else if (c == '>') {
            open.pop_back();
            item.angleClose = i;
        } else if (c == ')') {
            return false;
        } else if ((c == ',' || c == ';') && top == '\0') {
            finish(i);
        } else if (c == ':' && top == '\0') {
            item = ModelMailbox{i + 1, 0, npos, npos};
            holdsMailbox = false;
        }
    }
    if (!open.empty()) return false;
    finish(body.size());
    return true;
}

std::string ShortenedLine(const ReferenceSplit& split, std::size_t index)
{
    const std::string_view stored = split.lines[index];
    if (!IsAddressName(OwnName(stored))) return std::string(stored);
    const std::string line = WholeField(split, index);
    const std::size_t colon = line.find(':');
    const std::string body = line.substr(colon + 1);
    std::vector<ModelMailbox> mailboxes;
    if (!ModelMailboxes(body, mailboxes) || mailboxes.size() <= static_cast<std::size_t>(kListedItems)) return line;
    return line.substr(0, colon + 1) + body.substr(0, mailboxes[kListedItems - 1].end) + " and " +
           std::to_string(mailboxes.size() - kListedItems) + " more";
}

// With sender (the fourth pass): a mailbox's address is what its brackets
// hold (after a source route) or the whole mailbox, without comments and
// blanks outside quotes, in lower case.
std::string ModelAddress(const std::string& body, const ModelMailbox& mailbox)
{
    std::size_t from = mailbox.start;
    std::size_t to = mailbox.end;
    if (mailbox.angleOpen != npos) {
        from = mailbox.angleOpen + 1;
        to = mailbox.angleClose;
        const std::size_t first = body.find_first_not_of(" \t", from);
        const std::size_t colon = body.find(':', from);
        if (first < to && body[first] == '@' && colon < to) from = colon + 1;
    }
    // First the comments go (outside quotes), then the blanks outside quotes.
    std::string uncommented;
    std::vector<char> open;  // '"' or '(' for each one open
    for (std::size_t i = from; i < to; ++i) {
        const char c = body[i];
        const bool inComment = !open.empty() && open.back() == '(';
        const bool inQuote = !open.empty() && open.back() == '"';
        if ((inComment || inQuote) && c == '\\') {
            if (inQuote) uncommented += body.substr(i, i + 1 < to ? 2 : 1);
            ++i;
            continue;
        }
        if (inQuote && c == '"') open.pop_back();
        else if (!inQuote && c == '(') open.push_back('(');
        else if (inComment && c == ')') open.pop_back();
        else if (open.empty() && c == '"') open.push_back('"');
        if (!inComment && !(open.size() == 1 && open.back() == '(' && c == '(')) uncommented += c;
    }
    std::string address;
    bool quoted = false;
    for (std::size_t i = 0; i < uncommented.size(); ++i) {
        const char c = uncommented[i];
        if (quoted && c == '\\' && i + 1 < uncommented.size()) {
            address += LowerAscii(c);
            address += LowerAscii(uncommented[++i]);
            continue;
        }
        if (c == '"') quoted = !quoted;
        if (quoted || c == '"' || (c != ' ' && c != '\t')) address += LowerAscii(c);
    }
    return address;
}

// A Reply-To shows when it cannot be read or names an address that no
// readable From field of the header names; "<>" names none.
bool ModelShowsReplyTo(const ReferenceSplit& split, std::size_t index)
{
    std::vector<std::string> fromAddresses;
    for (std::size_t i = 0; i < split.lines.size(); ++i) {
        if (OwnName(split.lines[i]) != "from") continue;
        const std::string field = WholeField(split, i);
        const std::string body = field.substr(field.find(':') + 1);
        std::vector<ModelMailbox> mailboxes;
        if (!ModelMailboxes(body, mailboxes)) continue;
        for (const ModelMailbox& mailbox : mailboxes) fromAddresses.push_back(ModelAddress(body, mailbox));
    }
    const std::string field = WholeField(split, index);
    const std::string body = field.substr(field.find(':') + 1);
    std::vector<ModelMailbox> mailboxes;
    if (!ModelMailboxes(body, mailboxes)) return true;
    for (const ModelMailbox& mailbox : mailboxes) {
        const std::string address = ModelAddress(body, mailbox);
        if (address.empty()) continue;
        bool named = false;
        for (const std::string& from : fromAddresses) named = named || from == address;
        if (!named) return true;
    }
    return false;
}

// An Authentication-Results body, shortened: items at the ";" outside quotes
// and comments; each item's comments become blanks, and its words part at
// blanks and "=" outside quotes. A property's value is the words after its
// "=" up to the next blank ("=" among them), or nothing at the item's end.
std::string ModelShortResults(const std::string& body)
{
    std::vector<std::string> items(1);
    int comments = 0;
    bool quoted = false;
    for (std::size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        if (c == ';' && comments == 0 && !quoted) {
            items.emplace_back();
            continue;
        }
        items.back() += c;
        if ((comments > 0 || quoted) && c == '\\' && i + 1 < body.size()) items.back() += body[++i];
        else if (quoted && c == '"') quoted = false;
        else if (quoted) continue;
        else if (c == '(') ++comments;
        else if (c == ')' && comments > 0) --comments;
        else if (c == '"' && comments == 0) quoted = true;
    }
    std::vector<std::string> shown;
    for (std::size_t k = 0; k < items.size(); ++k) {
        const std::string& item = items[k];
        std::string clean;
        bool bad = false;
        int depth = 0;
        bool inQuote = false;
        for (std::size_t i = 0; i < item.size(); ++i) {
            const char c = item[i];
            if (depth > 0) {
                if (c == '\\') ++i;
                else if (c == '(') ++depth;
                else if (c == ')' && --depth == 0) clean += ' ';
            } else if (inQuote) {
                clean += c;
                if (c == '\\' && i + 1 < item.size()) clean += item[++i];
                else if (c == '"') inQuote = false;
            } else if (c == '(') {
                depth = 1;
            } else if (c == ')') {
                bad = true;
            } else {
                clean += c;
                inQuote = c == '"';
            }
        }
        bad = bad || depth > 0 || inQuote;
        struct Word {
            std::string text;  // "=" is a word of its own
            std::size_t start;  // in clean
            std::size_t end;
        };
        std::vector<Word> words;
        std::string word;
        std::size_t wordStart = 0;
        for (std::size_t i = 0; i < clean.size(); ++i) {
            const char c = clean[i];
            if (c == ' ' || c == '\t' || c == '=') {
                if (!word.empty()) words.push_back({word, wordStart, i});
                word.clear();
                if (c == '=') words.push_back({"=", i, i + 1});
                continue;
            }
            if (word.empty()) wordStart = i;
            word += c;
            if (c != '"') continue;
            for (++i; i < clean.size(); ++i) {
                word += clean[i];
                if (clean[i] == '\\' && i + 1 < clean.size()) word += clean[++i];
                else if (clean[i] == '"') break;
            }
        }
        if (!word.empty()) words.push_back({word, wordStart, clean.size()});
        if (!bad && words.empty()) continue;
        bool anyEquals = false;
        for (const Word& w : words) anyEquals = anyEquals || w.text == "=";
        if (!bad && k == 0 && !anyEquals) {
            shown.push_back(words[0].text);
            continue;
        }
        const auto isWord = [&](std::size_t w) { return w < words.size() && words[w].text != "="; };
        const auto isEquals = [&](std::size_t w) { return w < words.size() && words[w].text == "="; };
        bool reads = !bad && isWord(0) && isEquals(1) && isWord(2);
        std::vector<std::pair<std::string, std::string>> properties;
        for (std::size_t w = 3; reads && w < words.size();) {
            reads = isWord(w) && isEquals(w + 1);
            if (!reads) break;
            std::string value;
            std::size_t v = w + 2;
            for (; v < words.size() && (v == w + 2 || words[v].start == words[v - 1].end); ++v)
                value += words[v].text;
            properties.emplace_back(words[w].text, value);
            w = v;
        }
        if (reads) {
            const auto lower = [](std::string text) {
                for (char& c : text) c = LowerAscii(c);
                return text;
            };
            const auto isMailFrom = [&](const std::string& name) {
                return lower(name) == "smtp.mailfrom" || lower(name) == "smtp.mail";
            };
            bool mailFrom = false;
            for (const auto& property : properties) mailFrom = mailFrom || isMailFrom(property.first);
            std::string part = words[0].text + "=" + words[2].text;
            for (const auto& property : properties) {
                const std::string name = lower(property.first);
                if (name == "header.from" || name == "header.d" || name == "header.i" || isMailFrom(name) ||
                    (name == "smtp.helo" && !mailFrom))
                    part += " " + property.first + "=" + property.second;
            }
            shown.push_back(part);
            continue;
        }
        const std::size_t first = item.find_first_not_of(" \t");
        const std::size_t last = item.find_last_not_of(" \t");
        shown.push_back(first == npos ? std::string() : item.substr(first, last - first + 1));
    }
    std::string text;
    for (std::size_t i = 0; i < shown.size(); ++i) text += (i == 0 ? " " : "; ") + shown[i];
    return text;
}

void CheckSenderBlock(const Input& input, const ReferenceSplit& split, const FakeHost& host)
{
    std::size_t top = npos;
    for (std::size_t i = 0; i < split.lines.size() && top == npos; ++i)
        if (OwnName(split.lines[i]) == "authentication-results") top = i;
    std::string expected;
    for (const std::string& name : input.names) {
        int matched = 0;
        bool resultShown = false;
        for (std::size_t i = 0; i < split.lines.size(); ++i) {
            if (matched == kMaxHeaderLines || !Matches(split.lines[i], name, false)) continue;
            ++matched;
            const std::string own = OwnName(split.lines[i]);
            if (own == "authentication-results") {
                if (resultShown) continue;
                resultShown = true;
                const std::string field = WholeField(split, top);
                const std::size_t colon = field.find(':');
                expected.append(field.substr(0, colon + 1) + ModelShortResults(field.substr(colon + 1))).append(kCrlf);
            } else if (own != "reply-to" || ModelShowsReplyTo(split, i)) {
                expected.append(split.lines[i]).append(kCrlf);
            }
        }
        if (matched == 0 && input.showMissing) expected.append(Placeholder(name)).append(kCrlf);
    }
    expected.append(kCrlf);
    Require(host.setText == expected,
            "the top Authentication-Results shows once shortened, a Reply-To only when From names not all of it");
}

// With decode (the fifth pass): an address field's decoded line, read by the
// mailbox split, holds as many items as its stored line, whatever its
// encoded words decode to, so that a decoded name stays a name (an item of
// white space alone counts: a word may decode to nothing). Both are read
// with code page 932's two-byte characters taken whole, as a reader sees
// them, and with controls as blanks (decoding may turn a stored one into a
// space); a line the split finds unbalanced, or one with an escape (raw
// ISO-2022-JP, whose two-byte bytes the split cannot tell from its syntax),
// is not counted.
std::string WithPairsMasked(std::string_view text)
{
    std::string masked(text);
    for (char& c : masked)
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    for (std::size_t i = 0; i + 1 < masked.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(masked[i]);
        const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
        if (lead && static_cast<unsigned char>(masked[i + 1]) >= 0x40) masked[i] = masked[++i] = 'x';
    }
    return masked;
}

int CountShownItems(std::string_view line)
{
    const std::size_t colon = line.find(':');
    std::vector<ModelMailbox> mailboxes;
    if (colon == npos || !ModelMailboxes(WithPairsMasked(line.substr(colon + 1)), mailboxes, true)) return -1;
    return static_cast<int>(mailboxes.size());
}

void CheckDecodedAddresses(const Input& input, const ReferenceSplit& split, const FakeHost& host)
{
    std::vector<std::string_view> stored;  // the header line of each block line; empty for a placeholder
    for (const std::string& name : input.names) {
        int matched = 0;
        for (std::string_view headerLine : split.lines) {
            if (matched == kMaxHeaderLines || !Matches(headerLine, name, false)) continue;
            ++matched;
            stored.push_back(headerLine);
        }
        if (matched == 0 && input.showMissing) stored.emplace_back();
    }
    std::vector<std::string_view> lines;
    Require(SplitBlock(host.setText, lines) && lines.size() == stored.size(), "decoding shows every line it matched");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (stored[i].empty() || !IsAddressName(OwnName(stored[i])) || stored[i].find('\x1b') != npos) continue;
        const int count = CountShownItems(stored[i]);
        if (count < 0) continue;
        Require(CountShownItems(lines[i]) == count, "a decoded address field holds the items it stores");
    }
}

void CheckShortenedBlock(const Input& input, const ReferenceSplit& split, const FakeHost& host)
{
    std::string expected;
    for (const std::string& name : input.names) {
        int matched = 0;
        for (std::size_t i = 0; i < split.lines.size(); ++i) {
            if (matched == kMaxHeaderLines || !Matches(split.lines[i], name, false)) continue;
            ++matched;
            expected.append(ShortenedLine(split, i)).append(kCrlf);
        }
        if (matched == 0 && input.showMissing) expected.append(Placeholder(name)).append(kCrlf);
    }
    expected.append(kCrlf);
    Require(host.setText == expected, "address fields show their first two items and the count of the rest");
}

void CheckBlock(const Input& input, const ReferenceSplit& split, const FakeHost& host, bool ignoreCase)
{
    const std::string_view block = host.setText;
    Require(block.size() >= 2 && block.substr(block.size() - 2) == kCrlf, "the block ends with CRLF");
    std::vector<std::string_view> lines;
    Require(SplitBlock(block, lines), "the block is CRLF-ended lines and one closing empty line");
    Require(lines.size() <= input.names.size() * kMaxHeaderLines, "at most 64 lines for each chosen name");

    for (std::string_view line : lines) {
        bool known = false;
        for (const std::string& name : input.names) {
            for (std::string_view headerLine : split.lines)
                known = known || (line == ShownLine(headerLine, ignoreCase) && Matches(headerLine, name, ignoreCase));
            known = known || (input.showMissing && line == Placeholder(name));
        }
        Require(known, "every line is a matching header line or a placeholder of a chosen name");
    }

    // Order and completeness: every matching line for each name in turn,
    // the first 64 of them.
    std::string expected;
    for (const std::string& name : input.names) {
        int matched = 0;
        for (std::string_view headerLine : split.lines) {
            if (matched == kMaxHeaderLines || !Matches(headerLine, name, ignoreCase)) continue;
            ++matched;
            expected.append(ShownLine(headerLine, ignoreCase)).append(kCrlf);
        }
        if (matched == 0 && input.showMissing) expected.append(Placeholder(name)).append(kCrlf);
    }
    expected.append(kCrlf);
    Require(block == expected, "the block holds the chosen names' lines in the chosen order");

    // The block starts at 1 byte and grows once for each line and once for the
    // closing CRLF, each time to exactly the bytes held and the NUL.
    Require(host.allocSizes.size() == lines.size() + 2, "one growth for each appended line");
    Require(host.allocSizes.front() == 1, "the block starts at 1 byte");
    Require(host.allocSizes.back() == static_cast<int>(block.size() + 1), "the block is exactly the text and its NUL");
}

// The block of the same header and the selected names under display, on a
// fresh host; it must be handed over.
const FakeHost& ShowSelectedAgain(const Input& input, const DisplayOptions& display)
{
    FakeHost& host = InstallFakeHost();
    SetExactHeader(host, input.header);
    Require(ShowHeaderBlock("1", HeaderSelection.names, HeldHeaderNameCount(), HeaderSelection.showMissing, display,
                            kStandInConverter, kTokyoClock) == 1,
            "the block under the display switches is handed over");
    return host;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Input input = ReadInput(std::string_view(reinterpret_cast<const char*>(data), size));

    FakeHost& host = InstallFakeHost();
    SetExactHeader(host, input.header);
    host.failAllocationAt = input.failAllocationAt;
    ReleaseHeaderNames();
    HeaderSelection.count = static_cast<int>(input.names.size());
    for (std::size_t i = 0; i < input.names.size(); ++i) HeaderSelection.names[i] = CopyHeaderName(input.names[i].c_str());
    HeaderSelection.showMissing = input.showMissing;

    const ReferenceSplit split = SplitAsTheViewerMay(input.header);
    const int shown = ShowHeaderBlock("1", HeaderSelection.names, HeldHeaderNameCount(), HeaderSelection.showMissing,
                                      DisplayOptions{}, kStandInConverter, kTokyoClock);

    const bool allocationFailed =
        input.failAllocationAt >= 0 && static_cast<std::size_t>(input.failAllocationAt) < host.allocSizes.size();
    if (allocationFailed) {
        Require(shown == 0 && host.setTextCalls == 0, "nothing is handed over when the host's allocator fails");
    } else {
        Require(shown == 1 && host.setTextCalls == 1 && host.setTextMode == -2, "the block is handed over once, mode -2");
        Require(host.setTextWasHostBlock, "the block is handed over in a host block");
        CheckBlock(input, split, host, false);
    }

    // The split writes nothing but the NULs that end the lines it reached.
    std::vector<char> splitHeader = ExactCString(input.header);
    for (std::size_t at : split.endedAt) splitHeader[at] = '\0';
    Require(host.exactHeader == splitHeader, "the header changes only where its lines are ended");

    // The same header with names matched regardless of letter case and the
    // reader's time after a Date, which take the display switches' path: the
    // same rules with that match and that time.
    FakeHost& again = InstallFakeHost();
    SetExactHeader(again, input.header);
    const int shownIgnoringCase =
        ShowHeaderBlock("1", HeaderSelection.names, HeldHeaderNameCount(), HeaderSelection.showMissing,
                        DisplayOptions{false, false, true, true}, kStandInConverter, kTokyoClock);
    Require(shownIgnoringCase == 1 && again.setTextCalls == 1, "the block regardless of case is handed over once");
    CheckBlock(input, split, again, true);

    // And with long address lists shortened, in English.
    DisplayOptions shortened{};
    shortened.shortLists = true;
    shortened.listLength = kListedItems;
    shortened.countInEnglish = true;
    CheckShortenedBlock(input, split, ShowSelectedAgain(input, shortened));

    // And with the sender's lines shown briefly.
    DisplayOptions sender{};
    sender.sender = true;
    CheckSenderBlock(input, split, ShowSelectedAgain(input, sender));

    // And decoded.
    DisplayOptions decoded{};
    decoded.decode = true;
    CheckDecodedAddresses(input, split, ShowSelectedAgain(input, decoded));

    ReleaseHeaderNames();
    HeaderSelection.count = 0;
    return 0;
}
