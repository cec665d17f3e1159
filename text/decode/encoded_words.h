// encoded_words.h -- decoding the MIME encoded words of a field body into the client's code page.
//
// An encoded word is "=?charset?e?text?=" (the charset optionally followed by
// "*language", which is ignored; e is B or Q in either case). Words are found
// anywhere in the body, also inside quoted strings and comments and when text
// stands right against them, as Japanese mailers write display names.
#pragma once

#include <cstddef>
#include <string_view>

#include "text/decode/raw_text.h"
#include "text/decode/text_converter.h"
#include "text/decode/unicode_path.h"

// The most bytes DecodeEncodedWords writes in codePage for a body of length
// bytes: every byte of encoded text gives at most one UTF-16 unit, and a
// unit at most MostBytesPerUnit(codePage) bytes.
constexpr std::size_t DecodedBodyCapacity(std::size_t length, int codePage)
{
    return MostBytesPerUnit(codePage) * length;
}

// Scratch room for DecodeEncodedWords, each for body.size() elements.
struct DecodeScratch {
    char* bytes;      // the decoded bytes of a run of words, before conversion
    char16_t* units;  // their UTF-16 form, for the charsets that need it
};

// Writes body to out with its encoded words decoded into codePage, the code
// page the client shows its text in. A malformed word, or one
// whose charset is unknown, stays exactly as written; so do the bytes outside
// words (unless raw_text.h reads them otherwise). A Q word's bytes from 0x80
// are its charset's bytes; in a B word such a byte leaves the word as it is.
// "=" past a B word's padding is padding too. White space between two decoded words is dropped. Consecutive
// decoded words of the same charset (name compared regardless of case) are
// joined before conversion, so a character or an ISO-2022-JP shift state
// split between them decodes whole. In decoded text, every C0 control but tab
// becomes a space, so nothing decoded can end or add a line, and the
// zero-width characters (U+200B-U+200D, U+2060, U+FEFF) are dropped. out must hold
// DecodedBodyCapacity(body.size(), codePage) bytes. Returns the bytes written.
std::size_t DecodeEncodedWords(std::string_view body, int codePage, const TextConverter& converter,
                               DecodeScratch scratch, char* out);

// How DecodeFieldPart decodes one part of a field body, for a caller that
// cuts the body into parts by its own syntax (an address field's).
struct FieldPartDecoding {
    int codePage;        // the code page written, as DecodeEncodedWords takes it
    RawReading reading;  // the whole body's (ChooseRawReading), so that no part is read another way
    // When not null, handed each run of decoded words once converted, in
    // place in the output, with the offset in part just past its last word.
    // The run may grow as long as the output stays within the room
    // DecodedBodyCapacity gives the bytes read up to there (the parts before
    // included), which the rest of the output never needs. Returns its new
    // length.
    std::size_t (*tookRun)(char* text, std::size_t length, std::size_t readTo, void* context);
    void* context;
};

// DecodeEncodedWords on part, as how says: DecodeEncodedWords(body,
// codePage) is DecodeFieldPart(body) with codePage, ChooseRawReading(body,
// codePage) and nothing else.
std::size_t DecodeFieldPart(std::string_view part, const TextConverter& converter, DecodeScratch scratch, char* out,
                            const FieldPartDecoding& how);

// Where the word whose "=?" stands at body[at] ends (just past its "?="), or
// 0 when the bytes there have no encoded word's form.
std::size_t EncodedWordEnd(std::string_view body, std::size_t at);
