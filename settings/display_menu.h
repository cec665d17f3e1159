// display_menu.h -- the [display] switches as check items in the settings dialog's system menu.
#pragma once

#include <windows.h>

// Appends to dialog's own system menu a separator and one check item per
// display switch, in the order the settings file writes them, in the language
// ChooseTextLanguage gives, each checked when its switch is on in
// DisplaySettings. The check marks are the dialog's unconfirmed state: they go
// with the window unless ApplyDisplayMenu copies them first.
void AddDisplayMenu(HWND dialog);

// For a WM_SYSCOMMAND whose command is one of those items: flips its check
// mark and returns true. Returns false, touching nothing, for any other system
// command, which the dialog manager's default processing then carries out.
bool ToggleDisplayMenuItem(HWND dialog, WPARAM command);

// Sets each switch of DisplaySettings from its item's check mark.
void ApplyDisplayMenu(HWND dialog);
