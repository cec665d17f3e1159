// header_selection.h -- the header fields the user chose for the viewer block.
#pragma once

// The selection never holds more names than this; the settings file and the
// dialog both stop there.
constexpr int kMaxHeaderNames = 32;

struct HeaderSelectionData {
    // Heap copies (malloc), owned here; the first count entries are valid.
    char* names[kMaxHeaderNames];
    // As read from the settings file; may be negative, which means no names
    // (and is written back as it was).
    int count;
    // A chosen field that the mail lacks still gets a "Name: " line.
    bool showMissing;
};

extern HeaderSelectionData HeaderSelection;

// Number of names actually held: count clamped to 0..kMaxHeaderNames.
int HeldHeaderNameCount();

// Frees the first count names. count itself is left for the caller to set.
void ReleaseHeaderNames();

// A heap copy of text for the selection, or null when memory runs out.
char* CopyHeaderName(const char* text);
