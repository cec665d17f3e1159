// display_options.h -- how the viewer block shows the field lines it picked.
#pragma once

// All off is the block as it always was: each matched physical line as stored.
struct DisplayOptions {
    bool decode;      // MIME encoded words in a shown field body become text in codePage
    bool unfold;      // a shown field's continuation lines are joined to it
    bool ignoreCase;  // field names match regardless of ASCII letter case
    bool localDate;   // a Date field's sent time is also shown in the reader's own time
    // An address field (From, To, Cc and the like) is read whole, and one of
    // more than listLength addresses shows its first ones and the count of
    // the rest.
    bool shortLists = false;
    int listLength = 0;            // 1..99 addresses; any other value shows 3
    bool countInEnglish = false;   // the count reads " and K more", not code page 932's " 他K件"
    // The receiving provider's Authentication-Results shows as one short
    // line, and a Reply-To only when it names an address no From names.
    bool sender = false;
    // The code page decoded text is written in: the client shows its texts in
    // the system's ANSI code page.
    int codePage = 932;
};
