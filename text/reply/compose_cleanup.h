// compose_cleanup.h -- removing the quoted copy of a shown block from a reply or forward.
//
// A composition that quotes a mail also quotes the header block the viewer
// put ahead of that mail's body. These functions remove the quoted copy of a
// block the plug-in showed (and nothing else) and cut the text to the line
// count of the source's X-Becky-Sign field.
#pragma once

#include <string_view>

#include "host/host_api.h"
#include "host/host_block.h"
#include "text/reply/shown_blocks.h"

// The first number of the X-Becky-Sign field of a composition source, or -1
// when there is none (no end of header, no field, no comma on its line).
// Writes NULs into source. A null source has no field.
int ReadSignLineCount(char* source);

// When text holds at least lineCount CRLFs, ends it (with a NUL) right after
// the lineCount-th one. Nothing happens for lineCount <= 0. Returns the length
// of the text afterwards.
int CutTextToLines(char* text, int lineCount);

// Appends text to out without the quoted copy of the newest block of shown
// that has one, and nothing else removed. A copy is found where the quote
// starts: at a line that is a quote mark (1 to 8 bytes, none of them CR, LF,
// an ASCII letter or digit, not all of them spaces and tabs) followed by the
// block's first line, no earlier line beginning with that mark; every further
// line of the block follows, each behind the same mark. Lines are compared
// without their trailing spaces and tabs; the copy's last line may end at the
// text's end. Only the first copy goes. out must have room for text and a NUL
// (no growing happens).
void StripQuotedHeaderBlock(std::string_view text, const ShownBlocks& shown, HostText& out);

// The work of a composition window opened in the given mode: only modes 5 and
// 6, only "text/plain". Cuts the text by the sign line count, strips the
// quoted copy of a block of shown into a host block and hands it to
// BKA_CompSetText(composition, 0, ...). Returns 1 when the text was handed
// back (the caller then nudges the editor), 0 when nothing was done.
int CleanComposition(HostWindow composition, int mode, const ShownBlocks& shown);
