// settings_dialog.cpp -- the modeless dialog in which the user edits the header selection.
#include "settings/settings_dialog.h"

#include <cstdlib>
#include <cstring>

#include "host/host_api.h"
#include "settings/display_menu.h"
#include "settings/display_settings.h"
#include "settings/header_selection.h"
#include "settings/resource.h"
#include "settings/settings_file.h"
#include "settings/text_language.h"
#include "text/header/header_lines.h"
#include "text/header/picker_names.h"
#include "text/header/whole_header.h"
#include "varnook_version.h"

HWND settingsDialog = nullptr;

namespace {

// Add takes at most 2046 characters, as many as a name read back from the
// settings file holds.
constexpr int kAddBufferSize = 2047;
// Up and Down move items of at most this many characters.
constexpr int kLongestMovableItem = 2048;
// "ヘッダが長過ぎる" (the header is too long), in code page 932.
constexpr const char kTooLongMessage[] =
    "\x83\x77\x83\x62\x83\x5f\x82\xaa\x92\xb7\x89\xdf\x82\xac\x82\xe9";
constexpr const char kEnglishTooLongMessage[] = "The header is too long";

// The window goes too: a modeless dialog ended with EndDialog alone would stay
// alive, hidden, for as long as the host runs.
void CloseSettingsDialog(HWND dialog)
{
    DestroyWindow(dialog);
    settingsDialog = nullptr;
}

// A heap copy of list item index for the selection, or null when memory runs out.
char* CopyListItem(HWND list, int index)
{
    const LRESULT length = SendMessageA(list, LB_GETTEXTLEN, index, 0);
    if (length < 0) return nullptr;
    char* copy = static_cast<char*>(std::malloc(static_cast<std::size_t>(length) + 1));
    if (copy == nullptr) return nullptr;
    copy[0] = '\0';
    SendMessageA(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(copy));
    return copy;
}

void ConfirmSettings(HWND dialog)
{
    HWND list = GetDlgItem(dialog, IDC_NAME_LIST);
    ReleaseHeaderNames();
    HeaderSelection.showMissing =
        SendDlgItemMessageA(dialog, IDC_SHOW_MISSING, BM_GETCHECK, 0, 0) == BST_CHECKED;
    // Add stops at the limit, so the list never holds more names than this.
    int items = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
    if (items < 0) items = 0;
    if (items > kMaxHeaderNames) items = kMaxHeaderNames;
    HeaderSelection.count = 0;
    for (int i = 0; i < items; ++i) {
        char* name = CopyListItem(list, i);
        if (name == nullptr) break;
        HeaderSelection.names[i] = name;
        HeaderSelection.count = i + 1;
    }
    ApplyDisplayMenu(dialog);
    SaveSettings();
    CloseSettingsDialog(dialog);
}

// A name past the selection's limit would be dropped silently at OK, so the
// list takes no more than the selection holds.
void AddTypedName(HWND dialog)
{
    HWND list = GetDlgItem(dialog, IDC_NAME_LIST);
    if (SendMessageA(list, LB_GETCOUNT, 0, 0) >= kMaxHeaderNames) return;
    char name[kAddBufferSize];
    if (GetWindowTextA(GetDlgItem(dialog, IDC_FIELD_COMBO), name, sizeof name) <= 0) return;
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
}

void DeleteSelectedName(HWND dialog)
{
    HWND list = GetDlgItem(dialog, IDC_NAME_LIST);
    const LRESULT selected = SendMessageA(list, LB_GETCURSEL, 0, 0);
    if (selected != LB_ERR) SendMessageA(list, LB_DELETESTRING, selected, 0);
}

// step is -1 for Up, +1 for Down.
void MoveSelectedName(HWND dialog, int step)
{
    HWND list = GetDlgItem(dialog, IDC_NAME_LIST);
    const LRESULT selected = SendMessageA(list, LB_GETCURSEL, 0, 0);
    if (selected == LB_ERR) return;
    const LRESULT target = selected + step;
    if (target < 0 || target >= SendMessageA(list, LB_GETCOUNT, 0, 0)) return;
    if (SendMessageA(list, LB_GETTEXTLEN, selected, 0) > kLongestMovableItem) {
        const bool japanese = ChooseTextLanguage() == TextLanguage::Japanese;
        MessageBoxA(dialog, japanese ? kTooLongMessage : kEnglishTooLongMessage, PLUGIN_NAME, MB_OK);
        return;
    }
    char name[kLongestMovableItem + 1];
    SendMessageA(list, LB_GETTEXT, selected, reinterpret_cast<LPARAM>(name));
    SendMessageA(list, LB_DELETESTRING, selected, 0);
    SendMessageA(list, LB_INSERTSTRING, target, reinterpret_cast<LPARAM>(name));
    SendMessageA(list, LB_SETCURSEL, target, 0);
}

void InitSettingsDialog(HWND dialog)
{
    SendDlgItemMessageA(dialog, IDC_SHOW_MISSING, BM_SETCHECK,
                        HeaderSelection.showMissing ? BST_CHECKED : BST_UNCHECKED, 0);
    FillFieldNameCombo(GetDlgItem(dialog, IDC_FIELD_COMBO));
    FillHeaderNameList(GetDlgItem(dialog, IDC_NAME_LIST));
    AddDisplayMenu(dialog);
}

// The template in the language of the plug-in's texts, or null. It is asked
// for by language: a lookup by id alone follows the thread's languages (its UI
// language on Windows, its locale under Wine), and on a Japanese code page
// with an English UI that would be the English template.
const DLGTEMPLATE* LoadSettingsTemplate(HINSTANCE module)
{
    const WORD language = ChooseTextLanguage() == TextLanguage::Japanese
                              ? MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT)
                              : MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
    HRSRC found = FindResourceExA(module, RT_DIALOG, MAKEINTRESOURCEA(IDD_SETTINGS), language);
    if (found == nullptr) return nullptr;
    HGLOBAL loaded = LoadResource(module, found);
    if (loaded == nullptr) return nullptr;
    return static_cast<const DLGTEMPLATE*>(LockResource(loaded));
}

// A name ends at its line's ":" in the host's header text, which the dialog
// may write into: the ":" becomes the name's NUL.
void AddFieldName(void* combo, std::string_view name)
{
    char* text = const_cast<char*>(name.data());
    text[name.size()] = '\0';
    SendMessageA(static_cast<HWND>(combo), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
}

}  // namespace

void OpenSettingsDialog(HINSTANCE module, HWND owner)
{
    if (settingsDialog != nullptr) return;
    const DLGTEMPLATE* dialogTemplate = LoadSettingsTemplate(module);
    if (dialogTemplate == nullptr) return;
    // The ANSI form hands the template's texts to the controls through the
    // ANSI code page, and code page 1252 has no "▲" or "▼": the English dialog
    // is a Unicode window, whose controls still take the plug-in's ANSI
    // messages. The Japanese one stays an ANSI window, as it always was.
    if (ChooseTextLanguage() == TextLanguage::Japanese)
        settingsDialog = CreateDialogIndirectParamA(module, dialogTemplate, owner, SettingsDialogProc, 0);
    else
        settingsDialog = CreateDialogIndirectParamW(module, dialogTemplate, owner, SettingsDialogProc, 0);
    if (settingsDialog == nullptr) return;
    char title[64];
    wsprintfA(title, VARNOOK_DISPLAY_NAME " %s", PLUGIN_VERSION);
    SetWindowTextA(settingsDialog, title);
}

void CloseSettingsDialogAtExit()
{
    // WM_DESTROY clears settingsDialog; a refused DestroyWindow leaves it set.
    if (settingsDialog != nullptr) DestroyWindow(settingsDialog);
}

void DetachSettingsDialog()
{
    HWND dialog = settingsDialog;
    settingsDialog = nullptr;
    if (dialog == nullptr || !IsWindow(dialog)) return;
    if (GetWindowThreadProcessId(dialog, nullptr) == GetCurrentThreadId()) {
        // Only this thread's windows get the destroy messages, and this
        // module's code is still mapped while they run.
        DestroyWindow(dialog);
        return;
    }
    // Destroying it here would mean a SendMessage to its thread, which may be
    // waiting for the loader lock. The system's default window procedure
    // instead of the dialog manager's: no message reaches SettingsDialogProc
    // any more, and WM_CLOSE destroys the window.
    SetWindowLongPtrA(dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(DefWindowProcA));
    SetWindowLongPtrA(dialog, DWLP_DLGPROC, 0);
}

INT_PTR CALLBACK SettingsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        InitSettingsDialog(dialog);
        return TRUE;
    case WM_COMMAND:
        // Commands are told apart by id alone; no notification code matters.
        switch (LOWORD(wParam)) {
        case IDOK: ConfirmSettings(dialog); break;
        case IDCANCEL: CloseSettingsDialog(dialog); break;
        case IDC_ADD: AddTypedName(dialog); break;
        case IDC_DELETE: DeleteSelectedName(dialog); break;
        case IDC_UP: MoveSelectedName(dialog, -1); break;
        case IDC_DOWN: MoveSelectedName(dialog, +1); break;
        default: break;
        }
        return TRUE;
    case WM_SYSCOMMAND:
        // Move, close and the rest stay with the dialog manager.
        return ToggleDisplayMenuItem(dialog, wParam) ? TRUE : FALSE;
    case WM_DESTROY:
        // The window also goes when the host destroys its owner; a handle kept
        // past that would block every later setup request.
        if (dialog == settingsDialog) settingsDialog = nullptr;
        return FALSE;
    default:
        return FALSE;
    }
}

void FillFieldNameCombo(HWND combo)
{
    // A host without a current mail may answer null as well as an empty text.
    const char* mail = HostApi.BKA_GetCurrentMail();
    if (mail == nullptr || mail[0] == '\0') return;
    if (SplitHeaderLines(HostApi.BKA_GetHeader(mail)) == 0) return;
    WholeHeaderLines whole;
    SplitWholeHeader(whole);
    // An unfolded continuation line is never matched on its own.
    OfferPickerNames(whole, DisplaySettings.unfold, AddFieldName, combo);
    ReleaseWholeHeader(whole);
}

void FillHeaderNameList(HWND list)
{
    const int held = HeldHeaderNameCount();
    for (int i = 0; i < held; ++i)
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(HeaderSelection.names[i]));
}
