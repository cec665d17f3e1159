// display_options.h -- how the viewer block shows the field lines it picked.
#pragma once

// All off is the block as it always was: each matched physical line as stored.
struct DisplayOptions {
    bool decode;      // MIME encoded words in a shown field body become code page 932
    bool unfold;      // a shown field's continuation lines are joined to it
    bool ignoreCase;  // field names match regardless of ASCII letter case
    bool localDate;   // a Date field's sent time is also shown in the reader's own time
};
