// viewer_block.h -- the block of chosen header lines put ahead of a mail's body.
#pragma once

// For the mail the viewer shows: when its text is "text/plain", builds the
// block of header lines chosen in HeaderSelection (in the chosen order, every
// matching line, a "Name: " placeholder for a missing one when showMissing is
// set, then an empty line) in a host block and hands it to BKA_SetText(-2).
// Returns 1 when the block was handed over, 0 when nothing was done (another
// MIME type, no header, or the host's allocator failed).
int ShowHeaderBlock(const char* mailId);
