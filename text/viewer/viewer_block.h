// viewer_block.h -- the block of chosen header lines put ahead of a mail's body.
#pragma once

#include <string_view>

#include "text/date/local_clock.h"
#include "text/decode/text_converter.h"
#include "text/views/display_options.h"

// For the mail the viewer shows: when its text is "text/plain", builds the
// block of header lines whose field names match the nameCount chosen names
// (in the chosen order, every matching line, a "Name: " placeholder for a
// missing one when showMissing is set, then an empty line) in a host block and
// hands it to BKA_SetText(-2). A null name counts as empty. A name whose last
// character is "*" is a pattern (name_pattern.h): its lines stand at its
// place, each shown as its own field name says, its placeholder the pattern
// as typed. display says how a
// matched line is shown; converter serves its decoding (unused when decode is
// off), clock the reader's time of a Date field (unused when localDate is
// off). Returns 1 when the block was handed over, 0 when nothing was done
// (another MIME type, no header, or memory ran out). beforeHandOver, when
// given, is called with the block's bytes right before the host gets them:
// once handed over, the block is the host's and is not read again.
using BlockHandOver = void (*)(std::string_view block);
int ShowHeaderBlock(const char* mailId, const char* const* names, int nameCount, bool showMissing,
                    const DisplayOptions& display, const TextConverter& converter, const LocalClock& clock,
                    BlockHandOver beforeHandOver = nullptr);
