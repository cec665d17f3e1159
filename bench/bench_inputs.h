// bench_inputs.h -- the mail texts the benchmarks work on.
#pragma once

#include <cstddef>
#include <string>

// A mail header of about 3 KB as a client receives it: Received trail, DKIM
// signature, authentication results, the usual fields; folded lines included.
std::string TypicalHeader();

// 64 lines "X-Field-NN: ..." (NN = 00..63).
std::string ManyFieldHeader();

// 64 lines that all start with ":", so every chosen name matches every line;
// each line about lineBytes long, CRLF included.
std::string ColonHeader(std::size_t lineBytes);

// Today's mail as a large provider receives it from a mailing list: a trace
// of traceLines lines (Received, ARC and DKIM fields, folded, repeating every
// 23 lines), then 12 lines of the usual fields (From first, Subject folded,
// To, Date; no Cc), then tailLines of the provider's own X- fields.
std::string TraceHeader(int traceLines, int tailLines);

// TraceHeader's trace and fields with a spam filter's six fields (X-Spam-*,
// two of them folded, nine lines) between them.
std::string SpamHeader(int traceLines, int tailLines);

// lines lines of ":" alone.
std::string ColonOnlyHeader(int lines);

// Shapes of a quoted composition text ("> " quoting).
enum class QuotedShape {
    HeaderRun,   // "X wrote:", a quoted header run and its quoted empty line, then ~70-byte quoted lines
    NoRun,       // "X wrote:", then ~70-byte quoted lines and no quoted header line at all
    LongLines,   // "X wrote:", then quoted lines of 64 KiB, no header run
    ShortLines,  // "X wrote:", then quoted empty lines ("> " CRLF), no header run
};

// A quoted text of the shape, every line ended by CRLF, within 3 bytes of size.
std::string QuotedText(QuotedShape shape, std::size_t size);

// The viewer block whose quoted copy the HeaderRun shape holds.
std::string QuotedShapeBlock();

// A composition source of about size bytes whose header is all of it but a
// short body: filler fields, then "X-Becky-Sign: 12, ..." as the last field, so
// finding the header's end and the field both read the whole header.
std::string LargeSignSource(std::size_t size);

// Number of CRLFs in text.
int CountLineEnds(const std::string& text);
