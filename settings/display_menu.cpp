// display_menu.cpp -- the [display] switches as check items in the settings dialog's system menu.
#include "settings/display_menu.h"

#include "settings/display_settings.h"
#include "settings/local_date_texts.h"
#include "settings/text_language.h"

namespace {

// One switch's item. Ids stand below the system's own commands (0xF000 and
// up) with their four low bits clear: Windows uses those bits of a
// WM_SYSCOMMAND for itself.
struct DisplayMenuItem {
    UINT id;
    const char* japanese;  // code page 932
    const char* english;   // ASCII, so the ANSI call gives the same text in any code page
    bool DisplayOptions::*option;
};
constexpr DisplayMenuItem kDisplayMenuItems[] = {
    // "エンコードされたヘッダを復号して表示する" (show encoded headers decoded)
    {0x1010,
     "\x83\x47\x83\x93\x83\x52\x81\x5b\x83\x68\x82\xb3\x82\xea\x82\xbd\x83\x77\x83\x62\x83\x5f\x82\xf0"
     "\x95\x9c\x8d\x86\x82\xb5\x82\xc4\x95\x5c\x8e\xa6\x82\xb7\x82\xe9",
     "Decode encoded header text", &DisplayOptions::decode},
    // "折り返されたヘッダを1行にまとめて表示する" (show folded headers on one line)
    {0x1020,
     "\x90\xdc\x82\xe8\x95\xd4\x82\xb3\x82\xea\x82\xbd\x83\x77\x83\x62\x83\x5f\x82\xf0\x31\x8d\x73\x82\xc9"
     "\x82\xdc\x82\xc6\x82\xdf\x82\xc4\x95\x5c\x8e\xa6\x82\xb7\x82\xe9",
     "Show folded fields on one line", &DisplayOptions::unfold},
    // "ヘッダ名の大文字と小文字を区別しない" (header names regardless of letter case)
    {0x1030,
     "\x83\x77\x83\x62\x83\x5f\x96\xbc\x82\xcc\x91\xe5\x95\xb6\x8e\x9a\x82\xc6\x8f\xac\x95\xb6\x8e\x9a\x82\xf0"
     "\x8b\xe6\x95\xca\x82\xb5\x82\xc8\x82\xa2",
     "Match field names regardless of case", &DisplayOptions::ignoreCase},
    // "日時をこのパソコンの時刻でも表示する" (also show dates in this computer's time)
    {0x1040, kLocalDateMenuTextJapanese, kLocalDateMenuTextEnglish, &DisplayOptions::localDate},
    // "長い宛先リストを短くして表示する" (show long address lists shortened)
    {0x1050,
     "\x92\xb7\x82\xa2\x88\xb6\x90\xe6\x83\x8a\x83\x58\x83\x67\x82\xf0\x92\x5a\x82\xad\x82\xb5\x82\xc4"
     "\x95\x5c\x8e\xa6\x82\xb7\x82\xe9",
     "Shorten long address lists", &DisplayOptions::shortLists},
    // "認証結果と返信先を確かめやすく表示する" (show authentication results and reply-to easy to check)
    {0x1060,
     "\x94\x46\x8f\xd8\x8c\x8b\x89\xca\x82\xc6\x95\xd4\x90\x4d\x90\xe6\x82\xf0\x8a\x6d\x82\xa9"
     "\x82\xdf\x82\xe2\x82\xb7\x82\xad\x95\x5c\x8e\xa6\x82\xb7\x82\xe9",
     "Show authentication results and Reply-To briefly", &DisplayOptions::sender},
};

constexpr bool IdsFitSystemCommands()
{
    for (const DisplayMenuItem& item : kDisplayMenuItems)
        if (item.id >= 0xF000 || (item.id & 0x000F) != 0) return false;
    return true;
}
static_assert(IdsFitSystemCommands(), "a system menu item's id lies below 0xF000 with its low four bits clear");

// GetMenuState's answer for an item the menu lacks.
constexpr UINT kNoSuchItem = static_cast<UINT>(-1);

}  // namespace

void AddDisplayMenu(HWND dialog)
{
    HMENU menu = GetSystemMenu(dialog, FALSE);
    if (menu == nullptr) return;
    // The window's ANSI or Unicode kind plays no part: the ANSI call converts
    // through the ANSI code page, which is 932 wherever the Japanese texts
    // are chosen, and the English texts are ASCII.
    const bool japanese = ChooseTextLanguage() == TextLanguage::Japanese;
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    for (const DisplayMenuItem& item : kDisplayMenuItems) {
        const UINT checked = DisplaySettings.*item.option ? MF_CHECKED : MF_UNCHECKED;
        AppendMenuA(menu, MF_STRING | checked, item.id, japanese ? item.japanese : item.english);
    }
}

bool ToggleDisplayMenuItem(HWND dialog, WPARAM command)
{
    const UINT id = static_cast<UINT>(command & 0xFFF0);
    for (const DisplayMenuItem& item : kDisplayMenuItems) {
        if (item.id != id) continue;
        HMENU menu = GetSystemMenu(dialog, FALSE);
        const UINT state = menu != nullptr ? GetMenuState(menu, id, MF_BYCOMMAND) : kNoSuchItem;
        if (state != kNoSuchItem)
            CheckMenuItem(menu, id, MF_BYCOMMAND | ((state & MF_CHECKED) != 0 ? MF_UNCHECKED : MF_CHECKED));
        return true;
    }
    return false;
}

void ApplyDisplayMenu(HWND dialog)
{
    HMENU menu = GetSystemMenu(dialog, FALSE);
    if (menu == nullptr) return;
    for (const DisplayMenuItem& item : kDisplayMenuItems) {
        // An item the system would not add leaves its switch as it was.
        const UINT state = GetMenuState(menu, item.id, MF_BYCOMMAND);
        if (state != kNoSuchItem) DisplaySettings.*item.option = (state & MF_CHECKED) != 0;
    }
}
