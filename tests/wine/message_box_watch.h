// message_box_watch.h -- answering the message boxes a test's thread opens, and
// keeping what they said.
#pragma once

#include <windows.h>

#include <string>

struct MessageBoxSeen {
    int count = 0;
    HWND owner = nullptr;
    std::string caption;  // of the last one
    std::string text;
};

// From now on every dialog-class window the calling thread activates, other
// than except, is read and answered with OK. A message box is modal: it is
// answered as it is activated, so the command that raised it returns.
// Returns false when the thread's hook could not be set.
bool StartAnsweringMessageBoxes(HWND except);

// Ends it; harmless when it was not started.
void StopAnsweringMessageBoxes();

// What the boxes answered since the start showed.
const MessageBoxSeen& AnsweredMessageBoxes();
