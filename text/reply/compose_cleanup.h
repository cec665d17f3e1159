// compose_cleanup.h -- removing the quoted header block from a reply or forward.
//
// A composition that quotes a mail with "> " also quotes the header block the
// viewer put ahead of that mail's body. These functions remove its first run
// of quoted header lines and cut the text to the line count of the source's
// X-Becky-Sign field.
#pragma once

#include <string_view>

#include "host/host_api.h"
#include "host/host_block.h"

// The first number of the X-Becky-Sign field of a composition source, or -1
// when there is none (no end of header, no field, no comma on its line).
// Writes NULs into source. A null source has no field.
int ReadSignLineCount(char* source);

// True when the line (looked at up to its first CRLF, or its end) starts with
// "> " and the text from its third byte up to its first ": " is at least one
// ASCII letter or "-", and nothing else.
bool IsQuotedHeaderLine(std::string_view line);

// When text holds at least lineCount CRLFs, ends it (with a NUL) right after
// the lineCount-th one. Nothing happens for lineCount <= 0. Returns the length
// of the text afterwards.
int CutTextToLines(char* text, int lineCount);

// Appends text to out without its first run of quoted header lines and the
// first quoted empty line ("> " CRLF) within or right after that run. out must
// have room for text and a NUL (no growing happens).
void StripQuotedHeaderBlock(std::string_view text, HostText& out);

// The work of a composition window opened in the given mode: only modes 5 and
// 6, only "text/plain". Cuts the text by the sign line count, strips the quoted
// header block into a host block and hands it to BKA_CompSetText(composition,
// 0, ...). Returns 1 when the text was handed back (the caller then nudges the
// editor), 0 when nothing was done.
int CleanComposition(HostWindow composition, int mode);
