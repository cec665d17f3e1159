// settings_dialog.h -- the modeless dialog in which the user edits the header selection.
#pragma once

#include <windows.h>

// The open settings dialog, or null. At most one is open at a time; it is
// cleared whenever that window goes away, so the next request opens a fresh one.
extern HWND settingsDialog;

// Opens the dialog from template IDD_SETTINGS of module, in the language
// ChooseTextLanguage gives, owned by owner, and titles it with the plug-in's
// name and version. Does nothing while one is open; when creation fails,
// settingsDialog stays null.
void OpenSettingsDialog(HINSTANCE module, HWND owner);

// Closes the open dialog, if any, as its close box would: edits not confirmed
// with OK are dropped and HeaderSelection and DisplaySettings stay. From a thread that does not
// own the window it does nothing; unloading then takes care of the dialog.
void CloseSettingsDialogAtExit();

// For a module being unloaded by the host (not at process exit): leaves no
// window that could still call SettingsDialogProc once this code is unmapped.
// The owning thread destroys the dialog; any other thread only turns it into
// a plain window that runs no plug-in code and closes with its close box.
// Sends no message to another thread, as it runs under the loader lock.
void DetachSettingsDialog();

// OK replaces HeaderSelection with the list and DisplaySettings with the
// check marks of the system menu's switch items, and saves both at once; the
// close command leaves both as they were. Either destroys the window. A
// system command other than those items goes to the default processing.
INT_PTR CALLBACK SettingsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Offers every field name of the current mail's header, once per occurrence
// (with DisplaySettings.unfold, none of a continuation line).
// Writes into the header text the host returned. Leaves the combo box empty
// when there is no current mail or header.
void FillFieldNameCombo(HWND combo);

// Lists the names of HeaderSelection in their order.
void FillHeaderNameList(HWND list);
