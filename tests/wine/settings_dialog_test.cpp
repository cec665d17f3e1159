// The settings dialog of the real Varnook.dll, opened through BKC_OnPlugInSetup in a stand-in host.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "hoststub/host_stub.h"
#include "settings/resource.h"
#include "tests/wine/dialog_template_reader.h"
#include "tests/wine/message_box_watch.h"
#include "tests/wine/system_menu_probe.h"
#include "varnook_version.h"

namespace {

constexpr char kTitle[] = VARNOOK_DISPLAY_NAME " " VARNOOK_VERSION_TEXT;
// "ヘッダが長過ぎる" (the header is too long), code page 932.
constexpr char kTooLong[] = "\x83\x77\x83\x62\x83\x5f\x82\xaa\x92\xb7\x89\xdf\x82\xac\x82\xe9";

std::string WindowText(HWND window)
{
    char text[4096] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

struct FindDialogState {
    HWND owner;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectOwnedDialog(HWND window, LPARAM data)
{
    auto* state = reinterpret_cast<FindDialogState*>(data);
    char className[32] = "";
    GetClassNameA(window, className, sizeof className);
    if (GetWindow(window, GW_OWNER) == state->owner && lstrcmpA(className, "#32770") == 0)
        state->found.push_back(window);
    return TRUE;
}

class SettingsDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(GetACP(), 932u) << "the tests run with the Japanese code page";
        ResetHostStub();
        owner = CreateWindowExA(0, "STATIC", "host", WS_OVERLAPPEDWINDOW, 100, 80, 600, 500, nullptr, nullptr,
                                nullptr, nullptr);
        ASSERT_NE(owner, nullptr);
    }
    void TearDown() override
    {
        // The owned dialog goes with its owner, before the module it runs from.
        if (owner != nullptr) DestroyWindow(owner);
        PumpMessages();
        plugin.Remove();
        ResetHostStub();
    }

    // Loads the module with the given settings file contents ("" for none) and
    // starts it, as the host does.
    void StartPlugin(const std::string& ini = "")
    {
        ASSERT_EQ(plugin.Load(ini), 1);
        ASSERT_EQ(plugin.BKC_OnStart(), 0);
    }

    std::vector<HWND> OwnedDialogs()
    {
        FindDialogState state{owner, {}};
        EnumThreadWindows(GetCurrentThreadId(), CollectOwnedDialog, reinterpret_cast<LPARAM>(&state));
        return state.found;
    }

    // Asks for the settings and returns the one dialog that is then open.
    HWND OpenDialog()
    {
        EXPECT_EQ(plugin.BKC_OnPlugInSetup(owner), 1);
        PumpMessages();
        std::vector<HWND> dialogs = OwnedDialogs();
        EXPECT_EQ(dialogs.size(), 1u);
        return dialogs.empty() ? nullptr : dialogs[0];
    }

    void Click(HWND dialog, int id)
    {
        PressDialogButton(dialog, id);
        PumpMessages(dialog);
    }

    void TypeAndAdd(HWND dialog, const std::string& name)
    {
        SetDlgItemTextA(dialog, IDC_FIELD_COMBO, name.c_str());
        Click(dialog, IDC_ADD);
    }

    void Select(HWND dialog, int index) { SendDlgItemMessageA(dialog, IDC_NAME_LIST, LB_SETCURSEL, index, 0); }
    int Selected(HWND dialog)
    {
        return static_cast<int>(SendDlgItemMessageA(dialog, IDC_NAME_LIST, LB_GETCURSEL, 0, 0));
    }

    std::vector<std::string> Items(HWND dialog, int id)
    {
        const bool combo = id == IDC_FIELD_COMBO;
        HWND control = GetDlgItem(dialog, id);
        const int count = static_cast<int>(SendMessageA(control, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0));
        std::vector<std::string> items;
        for (int i = 0; i < count; ++i) {
            const int length =
                static_cast<int>(SendMessageA(control, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, i, 0));
            std::string item(static_cast<std::size_t>(length) + 1, '\0');
            SendMessageA(control, combo ? CB_GETLBTEXT : LB_GETTEXT, i, reinterpret_cast<LPARAM>(&item[0]));
            item.resize(static_cast<std::size_t>(length));
            items.push_back(item);
        }
        return items;
    }

    // The block the viewer gets for a plain-text mail with this header.
    std::string ViewerBlockFor(const std::string& header)
    {
        HostStub.viewerMimeType = "text/plain";
        HostStub.viewerText = "body\r\n";
        HostStub.header = header;
        HostStub.viewerBlock.clear();
        plugin.BKC_OnOpenMail("mail-2");
        return HostStub.viewerBlock;
    }

    // A restart of the client: BKC_OnExit, the unload, then a load and start
    // with the settings file as it stands.
    void RestartPlugin()
    {
        EXPECT_EQ(plugin.BKC_OnExit(), 0);
        plugin.Unload();
        StartPlugin();
    }

    HWND owner = nullptr;
    PrivatePlugin plugin{"settings_dialog"};
};

// The [display] switches, in the order of their items at the end of the
// dialog's system menu.
const char* const kSwitchKeys[] = {"decode", "unfold", "ignorecase", "localdate", "shortlists", "sender"};
constexpr int kSwitches = sizeof kSwitchKeys / sizeof kSwitchKeys[0];

// The ids of the switch items, the system menu's last items; of those only
// the ids below the system's own commands, which a test may send without
// starting a move or a close.
std::vector<UINT> SwitchIds(HWND dialog)
{
    const std::vector<SystemMenuItem> items = ReadSystemMenu(dialog);
    std::vector<UINT> ids;
    for (std::size_t i = items.size() >= kSwitches ? items.size() - kSwitches : 0; i < items.size(); ++i)
        if (items[i].id < 0xF000) ids.push_back(items[i].id);
    return ids;
}

// Which switch items are checked, in order.
std::vector<bool> SwitchChecks(HWND dialog)
{
    const std::vector<SystemMenuItem> items = ReadSystemMenu(dialog);
    std::vector<bool> checks;
    for (std::size_t i = items.size() >= kSwitches ? items.size() - kSwitches : 0; i < items.size(); ++i)
        checks.push_back((items[i].state & MFS_CHECKED) != 0);
    return checks;
}

// The [display] values of the settings file, in switch order.
std::vector<std::string> SavedSwitches(const PrivatePlugin& plugin)
{
    std::vector<std::string> values;
    for (const char* key : kSwitchKeys) values.push_back(plugin.IniValue("display", key));
    return values;
}

// The controls as the template lists them, in template order.
struct ControlRow {
    int id;
    WORD classAtom;  // 0x80 button, 0x83 list box, 0x85 combo box
    DWORD style;
    const char* text;  // code page 932
    short x, y, width, height;
};
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
const ControlRow kControls[] = {
    {IDOK, 0x80, kChild | BS_DEFPUSHBUTTON, "OK", 110, 183, 47, 14},
    {IDC_FIELD_COMBO, 0x85, kChild | CBS_DROPDOWN | CBS_SORT | WS_VSCROLL, "", 7, 22, 100, 91},
    {IDC_NAME_LIST, 0x83, kChild | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_BORDER | WS_VSCROLL, "", 7, 37, 100, 160},
    // "追加" (add)
    {IDC_ADD, 0x80, kChild | BS_PUSHBUTTON, "\x92\xc7\x89\xc1", 110, 22, 47, 14},
    // "削除" (delete)
    {IDC_DELETE, 0x80, kChild | BS_PUSHBUTTON, "\x8d\xed\x8f\x9c", 110, 44, 47, 14},
    // "▲"
    {IDC_UP, 0x80, kChild | BS_PUSHBUTTON, "\x81\xa3", 110, 76, 15, 35},
    // "▼"
    {IDC_DOWN, 0x80, kChild | BS_PUSHBUTTON, "\x81\xa5", 110, 119, 15, 35},
    // "該当するヘッダが無くても表示する" (show even when the mail has no such header)
    {IDC_SHOW_MISSING, 0x80, kChild | BS_AUTOCHECKBOX,
     "\x8a\x59\x93\x96\x82\xb7\x82\xe9\x83\x77\x83\x62\x83\x5f\x82\xaa\x96\xb3\x82\xad\x82\xc4\x82\xe0"
     "\x95\x5c\x8e\xa6\x82\xb7\x82\xe9",
     7, 7, 150, 10},
};

TEST_F(SettingsDialogTest, StoredTemplate)
{
    StartPlugin();
    HRSRC found = FindResourceA(plugin.module, MAKEINTRESOURCEA(IDD_SETTINGS), MAKEINTRESOURCEA(5));
    ASSERT_NE(found, nullptr);
    const auto* data = static_cast<const BYTE*>(LockResource(LoadResource(plugin.module, found)));
    ASSERT_NE(data, nullptr);
    TemplateReader reader{data, data};

    EXPECT_EQ(reader.Word(), 1);  // version of the extended form
    EXPECT_EQ(reader.Word(), 0xFFFF);
    reader.Dword();  // help id
    EXPECT_EQ(reader.Dword(), 0u);  // extended style
    EXPECT_EQ(reader.Dword(), DWORD{DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE});
    const int controls = reader.Word();
    EXPECT_EQ(controls, 8);
    const short place[4] = {reader.Short(), reader.Short(), reader.Short(), reader.Short()};
    EXPECT_EQ(place[0], 0);
    EXPECT_EQ(place[1], 0);
    EXPECT_EQ(place[2], 164);
    EXPECT_EQ(place[3], 204);
    EXPECT_EQ(reader.TextOrOrdinal(), "");  // no menu
    EXPECT_EQ(reader.TextOrOrdinal(), "");  // the system's dialog class
    EXPECT_EQ(reader.TextOrOrdinal(), "\x90\xdd\x92\xe8");  // "設定" (settings)
    EXPECT_EQ(reader.Word(), 12);  // points
    EXPECT_EQ(reader.Word(), FW_NORMAL);
    EXPECT_EQ(reader.Byte(), 0);  // not italic
    EXPECT_EQ(reader.Byte(), SHIFTJIS_CHARSET);
    EXPECT_EQ(reader.TextOrOrdinal(), "MS UI Gothic");

    ASSERT_EQ(controls, static_cast<int>(sizeof kControls / sizeof kControls[0]));
    for (const ControlRow& row : kControls) {
        SCOPED_TRACE(row.id);
        reader.AlignToDword();
        reader.Dword();  // help id
        EXPECT_EQ(reader.Dword(), 0u);
        EXPECT_EQ(reader.Dword(), row.style);
        EXPECT_EQ(reader.Short(), row.x);
        EXPECT_EQ(reader.Short(), row.y);
        EXPECT_EQ(reader.Short(), row.width);
        EXPECT_EQ(reader.Short(), row.height);
        EXPECT_EQ(reader.Dword(), static_cast<DWORD>(row.id));
        EXPECT_EQ(reader.TextOrOrdinal(), "#" + std::to_string(row.classAtom));
        EXPECT_EQ(reader.TextOrOrdinal(), row.text);
        EXPECT_EQ(reader.Word(), 0);  // no creation data
    }
}

TEST_F(SettingsDialogTest, OpenDialogTextsTabOrderFocusAndPlace)
{
    StartPlugin();
    HWND dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(WindowText(dialog), kTitle);

    HWND tabStop = GetDlgItem(dialog, IDOK);
    for (const ControlRow& row : kControls) {
        SCOPED_TRACE(row.id);
        HWND control = GetDlgItem(dialog, row.id);
        ASSERT_NE(control, nullptr);
        if (row.id != IDC_FIELD_COMBO) {
            EXPECT_EQ(WindowText(control), row.text);
        }
        // Template order is tab order, and it wraps from the last control to the first.
        EXPECT_EQ(tabStop, control);
        tabStop = GetNextDlgTabItem(dialog, tabStop, FALSE);
    }
    EXPECT_EQ(tabStop, GetDlgItem(dialog, IDOK));
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDOK));

    // Not centred: the template's 0, 0 puts the dialog's client area at the owner's.
    POINT ownerOrigin{0, 0};
    ClientToScreen(owner, &ownerOrigin);
    POINT origin{0, 0};
    ClientToScreen(dialog, &origin);
    EXPECT_EQ(origin.x, ownerOrigin.x);
    EXPECT_EQ(origin.y, ownerOrigin.y);

    LOGFONTA font{};
    ASSERT_NE(GetObjectA(reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0)), sizeof font, &font), 0);
    EXPECT_STREQ(font.lfFaceName, "MS UI Gothic");
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(font.lfHeight, -MulDiv(12, GetDeviceCaps(screen, LOGPIXELSY), 72));
    ReleaseDC(nullptr, screen);
}

TEST_F(SettingsDialogTest, SecondRequestWhileOpenKeepsTheOneDialog)
{
    StartPlugin();
    HWND dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    TypeAndAdd(dialog, "Subject");

    EXPECT_EQ(plugin.BKC_OnPlugInSetup(owner), 1);
    PumpMessages();
    EXPECT_EQ(OwnedDialogs(), std::vector<HWND>{dialog});
    EXPECT_EQ(Items(dialog, IDC_NAME_LIST), std::vector<std::string>{"Subject"});
}

TEST_F(SettingsDialogTest, DialogDestroyedWithItsOwnerDoesNotBlockTheNextRequest)
{
    StartPlugin();
    HWND dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    DestroyWindow(owner);
    PumpMessages();
    EXPECT_FALSE(IsWindow(dialog));

    owner = CreateWindowExA(0, "STATIC", "host", WS_OVERLAPPEDWINDOW, 100, 80, 600, 500, nullptr, nullptr, nullptr,
                            nullptr);
    ASSERT_NE(owner, nullptr);
    EXPECT_NE(OpenDialog(), nullptr);
}

// The ways a dialog is closed without OK.
struct CloseCase {
    const char* name;
    UINT message;
    WPARAM wParam;
};
const CloseCase kWaysOfClosing[] = {
    {"WM_CLOSE", WM_CLOSE, 0},
    {"close box", WM_SYSCOMMAND, SC_CLOSE},
    {"IDCANCEL", WM_COMMAND, IDCANCEL},
};

TEST_F(SettingsDialogTest, EveryWayOfClosingChangesNothingAndAllowsReopening)
{
    StartPlugin("[main]\r\nnoheader=0\r\nn=2\r\n00=To\r\n01=Cc\r\n");
    const std::string before = ViewerBlockFor("Cc: c\r\nTo: t\r\n");
    ASSERT_EQ(before, "To: t\r\nCc: c\r\n\r\n");
    const std::string savedBefore = plugin.IniFile();

    for (const CloseCase& c : kWaysOfClosing) {
        SCOPED_TRACE(c.name);
        HWND dialog = OpenDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(Items(dialog, IDC_NAME_LIST), (std::vector<std::string>{"To", "Cc"}));
        TypeAndAdd(dialog, "Subject");
        Select(dialog, 0);
        Click(dialog, IDC_DOWN);
        Click(dialog, IDC_SHOW_MISSING);

        SendMessageA(dialog, c.message, c.wParam, 0);
        PumpMessages(dialog);
        // The window is gone, not merely hidden.
        EXPECT_FALSE(IsWindow(dialog));
        EXPECT_TRUE(OwnedDialogs().empty());
        EXPECT_EQ(ViewerBlockFor("Cc: c\r\nTo: t\r\n"), before);
        EXPECT_EQ(plugin.IniFile(), savedBefore);
    }
    HWND reopened = OpenDialog();
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(Items(reopened, IDC_NAME_LIST), (std::vector<std::string>{"To", "Cc"}));
    EXPECT_EQ(SendDlgItemMessageA(reopened, IDC_SHOW_MISSING, BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

TEST_F(SettingsDialogTest, OkSavesAndReplacesTheSelection)
{
    StartPlugin("[main]\r\nnoheader=0\r\nn=3\r\n00=To\r\n01=Cc\r\n02=Date\r\n");
    HWND dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    Select(dialog, 1);
    Click(dialog, IDC_DELETE);
    TypeAndAdd(dialog, "Subject");
    TypeAndAdd(dialog, "X-Mailer");
    TypeAndAdd(dialog, "Subject");
    Click(dialog, IDC_SHOW_MISSING);
    Click(dialog, IDOK);

    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(plugin.IniValue("main", "noheader"), "1");
    EXPECT_EQ(plugin.IniValue("main", "n"), "5");
    const char* const keys[] = {"00", "01", "02", "03", "04"};
    const char* const names[] = {"To", "Date", "Subject", "X-Mailer", "Subject"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(plugin.IniValue("main", keys[i]), names[i]) << keys[i];
    // The next mail shown follows the new selection; a duplicate name shows its field twice.
    EXPECT_EQ(ViewerBlockFor("Subject: Hi\r\nTo: t\r\nDate: d\r\n"),
              "To: t\r\nDate: d\r\nSubject: Hi\r\nX-Mailer: \r\nSubject: Hi\r\n\r\n");

    HWND reopened = OpenDialog();
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(SendDlgItemMessageA(reopened, IDC_SHOW_MISSING, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(Items(reopened, IDC_NAME_LIST),
              (std::vector<std::string>{"To", "Date", "Subject", "X-Mailer", "Subject"}));
}

// A pattern typed like any name: kept as typed, and after a restart each of
// its fields shows at its place, the prefix rule of names not applying to it.
TEST_F(SettingsDialogTest, APatternTypedIntoTheDialogIsSavedAsTypedAndShowsItsFields)
{
    StartPlugin("[main]\r\nnoheader=1\r\nn=1\r\n00=Subject\r\n");
    HWND dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    TypeAndAdd(dialog, "X-Spam-*");
    TypeAndAdd(dialog, "List-*");
    Click(dialog, IDOK);
    ASSERT_FALSE(IsWindow(dialog));
    EXPECT_EQ(plugin.IniValue("main", "n"), "3");
    EXPECT_EQ(plugin.IniValue("main", "01"), "X-Spam-*");
    EXPECT_EQ(plugin.IniValue("main", "02"), "List-*");

    RestartPlugin();
    std::string trace;
    for (int i = 0; i < 70; ++i) trace += "Received: from relay" + std::to_string(i) + "\r\n";
    EXPECT_EQ(ViewerBlockFor("X-Spam-Flag: NO\r\nX-Spam: yes\r\n" + trace +
                             "Subject: Hi\r\nX-Spam-Status: No,\r\n\tscore=0\r\nTo: t\r\n"),
              "Subject: Hi\r\nX-Spam-Flag: NO\r\nX-Spam-Status: No,\r\nList-*: \r\n\r\n");
    HWND reopened = OpenDialog();
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(Items(reopened, IDC_NAME_LIST), (std::vector<std::string>{"Subject", "X-Spam-*", "List-*"}));
}

TEST_F(SettingsDialogTest, OkWithAnEmptyListLeavesOnlyTheClosingLine)
{
    StartPlugin("[main]\r\nnoheader=1\r\nn=1\r\n00=To\r\n");
    HWND dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    Select(dialog, 0);
    Click(dialog, IDC_DELETE);
    Click(dialog, IDC_SHOW_MISSING);
    Click(dialog, IDOK);

    EXPECT_EQ(plugin.IniValue("main", "n"), "0");
    EXPECT_EQ(plugin.IniValue("main", "noheader"), "0");
    EXPECT_EQ(ViewerBlockFor("To: t\r\n"), "\r\n");
}

TEST_F(SettingsDialogTest, AddTakesTheTypedTextUpToTheSelectionLimit)
{
    StartPlugin();
    HWND dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);

    TypeAndAdd(dialog, "");
    EXPECT_TRUE(Items(dialog, IDC_NAME_LIST).empty());

    // Appended at the end, not sorted; the same name twice is listed twice.
    TypeAndAdd(dialog, "To");
    TypeAndAdd(dialog, "Cc");
    TypeAndAdd(dialog, "To");
    EXPECT_EQ(Items(dialog, IDC_NAME_LIST), (std::vector<std::string>{"To", "Cc", "To"}));

    // At most 2046 characters of the edit field are taken.
    TypeAndAdd(dialog, std::string(3000, 'L'));
    EXPECT_EQ(Items(dialog, IDC_NAME_LIST).back(), std::string(2046, 'L'));

    std::vector<std::string> expected = Items(dialog, IDC_NAME_LIST);
    for (int i = static_cast<int>(expected.size()); i < 32; ++i) {
        const std::string name = "X-" + std::to_string(i);
        TypeAndAdd(dialog, name);
        expected.push_back(name);
    }
    ASSERT_EQ(Items(dialog, IDC_NAME_LIST), expected);
    // A 33rd name would not fit the selection, so it is not listed either.
    TypeAndAdd(dialog, "X-Overflow");
    EXPECT_EQ(Items(dialog, IDC_NAME_LIST), expected);

    Click(dialog, IDOK);
    EXPECT_EQ(plugin.IniValue("main", "n"), "32");
    EXPECT_EQ(plugin.IniValue("main", "31"), "X-31");
}

TEST_F(SettingsDialogTest, OkWithMoreItemsThanTheSelectionHoldsSavesTheFirst32)
{
    StartPlugin();
    HWND dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    // Add stops at 32; a list filled past it by other means still saves 32.
    for (int i = 0; i < 33; ++i) {
        const std::string name = "X-" + std::to_string(i);
        SendDlgItemMessageA(dialog, IDC_NAME_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    }
    ASSERT_EQ(Items(dialog, IDC_NAME_LIST).size(), 33u);
    Click(dialog, IDOK);

    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(plugin.IniValue("main", "n"), "32");
    EXPECT_EQ(plugin.IniValue("main", "31"), "X-31");
    EXPECT_EQ(plugin.IniValue("main", "32"), "<absent>");
    HWND reopened = OpenDialog();
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(Items(reopened, IDC_NAME_LIST).size(), 32u);
}

TEST_F(SettingsDialogTest, DeleteUpAndDown)
{
    StartPlugin("[main]\r\nn=3\r\n00=A\r\n01=B\r\n02=C\r\n");
    HWND dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);

    struct EditCase {
        const char* name;
        int select;  // -1: no selection
        int button;
        std::vector<std::string> after;
        int selectedAfter;
    };
    const EditCase cases[] = {
        {"Delete without selection", -1, IDC_DELETE, {"A", "B", "C"}, -1},
        {"Up without selection", -1, IDC_UP, {"A", "B", "C"}, -1},
        {"Down without selection", -1, IDC_DOWN, {"A", "B", "C"}, -1},
        {"Up on the first", 0, IDC_UP, {"A", "B", "C"}, 0},
        {"Down on the last", 2, IDC_DOWN, {"A", "B", "C"}, 2},
        {"Up", 2, IDC_UP, {"A", "C", "B"}, 1},
        {"Up again", 1, IDC_UP, {"C", "A", "B"}, 0},
        {"Down", 0, IDC_DOWN, {"A", "C", "B"}, 1},
        {"Delete", 1, IDC_DELETE, {"A", "B"}, -1},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        Select(dialog, c.select);
        Click(dialog, c.button);
        EXPECT_EQ(Items(dialog, IDC_NAME_LIST), c.after);
        EXPECT_EQ(Selected(dialog), c.selectedAfter);
    }
}

TEST_F(SettingsDialogTest, MovingAnItemLongerThan2048CharactersShowsTheTooLongMessage)
{
    StartPlugin();
    HWND dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    HWND list = GetDlgItem(dialog, IDC_NAME_LIST);
    // Neither Add nor the settings file makes such an item; put one in directly.
    const std::string longest(2048, 'M');
    const std::string tooLong(2049, 'T');
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("A"));
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(longest.c_str()));
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(tooLong.c_str()));

    ASSERT_TRUE(StartAnsweringMessageBoxes(dialog));
    const MessageBoxSeen& seenBox = AnsweredMessageBoxes();

    Select(dialog, 2);
    Click(dialog, IDC_UP);
    EXPECT_EQ(seenBox.count, 1);
    EXPECT_EQ(seenBox.owner, dialog);
    EXPECT_EQ(seenBox.caption, VARNOOK_DISPLAY_NAME);
    EXPECT_EQ(seenBox.text, kTooLong);
    EXPECT_EQ(Items(dialog, IDC_NAME_LIST), (std::vector<std::string>{"A", longest, tooLong}));

    // 2048 characters still move.
    Select(dialog, 1);
    Click(dialog, IDC_UP);
    EXPECT_EQ(seenBox.count, 1);
    EXPECT_EQ(Items(dialog, IDC_NAME_LIST), (std::vector<std::string>{longest, "A", tooLong}));
    EXPECT_EQ(Selected(dialog), 0);

    StopAnsweringMessageBoxes();
}

TEST_F(SettingsDialogTest, ComboOffersTheCurrentMailsFieldNames)
{
    struct ComboCase {
        const char* name;
        std::string mail;
        bool mailIsNull;
        std::string header;
        bool headerIsNull;
        std::vector<std::string> offered;  // sorted here; the combo box sorts by the locale
    };
    // A trace of 64 lines, then 36 more: names already offered come once
    // per line among the first 64, and a later line adds only a name not
    // offered yet (byte for byte: "received" is new, "ARC-Seal" is not).
    std::string trace;
    for (int i = 0; i < 16; ++i)
        trace += "Received: from relay.example.net\r\n\tby mx.example.com;\r\n"
                 "\tTue, 1 Dec 2026 10:20:30 +0900\r\nARC-Seal: i=1; cv=none\r\n";
    std::string belowTrace;
    for (int i = 0; i < 8; ++i)
        belowTrace += "Received: from relay.example.net\r\n\tby mx.example.com;\r\n"
                      "\tTue, 1 Dec 2026 10:20:30 +0900\r\n";
    belowTrace +=
        "DKIM-Signature: v=1\r\n\tb=abc\r\nAuthentication-Results: mx.example.com;\r\nFrom: a@example.org\r\n"
        "Subject: s\r\nTo: b@example.com\r\nDate: Tue, 1 Dec 2026 10:20:30 +0900\r\nFrom: c@example.org\r\n"
        "Message-ID: <m@example.org>\r\nreceived: x\r\nARC-Seal: i=2\r\nContent-Type: text/plain\r\n";
    std::vector<std::string> traceOffered;
    for (int i = 0; i < 16; ++i)
        traceOffered.insert(traceOffered.end(), {"ARC-Seal", "Received", "\tTue, 1 Dec 2026 10"});
    traceOffered.insert(traceOffered.end(), {"Authentication-Results", "Content-Type", "DKIM-Signature", "Date", "From",
                                             "Message-ID", "Subject", "To", "received"});
    std::sort(traceOffered.begin(), traceOffered.end());
    // 1,891 different names: the list stops at its first 1,000.
    std::string manyNames;
    std::vector<std::string> firstThousand;
    for (int i = 1; i <= 1891; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "X-Trace-%04d", i);
        manyNames += std::string(name) + ": v\r\n";
        if (i <= 1000) firstThousand.push_back(name);
    }
    const ComboCase cases[] = {
        {"fields once per occurrence, folded line with a colon as its text before it",
         "mail-1",
         false,
         "Received: from a\r\n\tby b; Tue, 1 Dec 2026 10:20:30 +0900\r\nReceived: c\r\nSubject: Hi\r\n"
         "Received: d\r\n\r\nno colon here\r\nReceived: e\r\n",
         false,
         {"\tby b; Tue, 1 Dec 2026 10", "Received", "Received", "Received", "Received", "Subject"}},
        {"no current mail", "", false, "Subject: Hi\r\n", false, {}},
        {"null current mail", "", true, "Subject: Hi\r\n", false, {}},
        {"no header", "mail-1", false, "", true, {}},
        {"empty header", "mail-1", false, "\r\n\r\n", false, {}},
        {"100 lines: the first 64 lines' names as they come, then each later name once", "mail-1", false,
         trace + belowTrace, false, traceOffered},
        {"1,891 lines: at most 1,000 names", "mail-1", false, manyNames, false, firstThousand},
    };
    StartPlugin();
    for (const ComboCase& c : cases) {
        SCOPED_TRACE(c.name);
        HostStub.currentMail = c.mail;
        HostStub.currentMailIsNull = c.mailIsNull;
        HostStub.header = c.header;
        HostStub.headerIsNull = c.headerIsNull;
        const int headerCalls = HostStub.getHeaderCalls;
        HWND dialog = OpenDialog();
        ASSERT_NE(dialog, nullptr);
        std::vector<std::string> offered = Items(dialog, IDC_FIELD_COMBO);
        std::sort(offered.begin(), offered.end());
        EXPECT_EQ(offered, c.offered);
        const bool hasMail = !c.mailIsNull && !c.mail.empty();
        EXPECT_EQ(HostStub.getHeaderCalls - headerCalls, hasMail ? 1 : 0);
        if (hasMail) {
            EXPECT_EQ(HostStub.lastHeaderMailId, c.mail);
        }
        // A name can still be typed and added.
        TypeAndAdd(dialog, "X-Typed");
        EXPECT_EQ(Items(dialog, IDC_NAME_LIST), std::vector<std::string>{"X-Typed"});
        SendMessageA(dialog, WM_CLOSE, 0, 0);
        PumpMessages(dialog);
    }
}

// With unfold on, a continuation line is part of its field, never a name of
// its own; OK keeps the [display] switches as they were loaded.
TEST_F(SettingsDialogTest, WithUnfoldTheComboLeavesOutContinuationLinesAndOkKeepsTheSwitches)
{
    StartPlugin("[main]\r\nnoheader=0\r\nn=1\r\n00=Subject\r\n[display]\r\ndecode=1\r\nunfold=3\r\n");
    HostStub.currentMail = "mail-1";
    HostStub.header = "Received: from a\r\n\tby b; Tue, 1 Dec 2026 10:20:30 +0900\r\n"
                      " c: d\r\nSubject: =?UTF-8?B?5pel?=\r\n =?UTF-8?B?5pys?=\r\n";
    HWND dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    std::vector<std::string> offered = Items(dialog, IDC_FIELD_COMBO);
    std::sort(offered.begin(), offered.end());
    EXPECT_EQ(offered, (std::vector<std::string>{"Received", "Subject"}));
    Click(dialog, IDOK);

    EXPECT_EQ(plugin.IniValue("display", "decode"), "1");
    EXPECT_EQ(plugin.IniValue("display", "unfold"), "1");
    EXPECT_EQ(plugin.IniValue("display", "ignorecase"), "0");
    // "Subject: 日本", the next mail shown unfolded and decoded.
    EXPECT_EQ(ViewerBlockFor("Subject: =?UTF-8?B?5pel?=\r\n =?UTF-8?B?5pys?=\r\n"),
              "Subject: \x93\xfa\x96\x7b\r\n\r\n");
}

// The system's own items stay first; a separator and one check item per
// switch follow, each checked as the settings file has it.
TEST_F(SettingsDialogTest, SystemMenuEndsWithTheSwitchItemsCheckedAsLoaded)
{
    struct LoadedCase {
        const char* name;
        const char* ini;
        std::vector<bool> checked;
    };
    const LoadedCase cases[] = {
        {"no [display]", "[main]\r\nn=0\r\n", {false, false, false, false, false, false}},
        {"decode", "[display]\r\ndecode=1\r\n", {true, false, false, false, false, false}},
        {"unfold, by any non-zero value", "[display]\r\nunfold=7\r\n", {false, true, false, false, false, false}},
        {"ignorecase", "[display]\r\nignorecase=1\r\n", {false, false, true, false, false, false}},
        {"localdate", "[display]\r\nlocaldate=1\r\n", {false, false, false, true, false, false}},
        {"shortlists, with a listlength", "[display]\r\nshortlists=1\r\nlistlength=5\r\n",
         {false, false, false, false, true, false}},
        {"sender, by any non-zero value", "[display]\r\nsender=2\r\n", {false, false, false, false, false, true}},
        {"all on",
         "[display]\r\ndecode=1\r\nunfold=1\r\nignorecase=1\r\nlocaldate=1\r\nshortlists=1\r\nsender=1\r\n",
         {true, true, true, true, true, true}},
        {"all written off", "[display]\r\ndecode=0\r\nunfold=0\r\nignorecase=0\r\n",
         {false, false, false, false, false, false}},
    };
    for (const LoadedCase& c : cases) {
        SCOPED_TRACE(c.name);
        plugin.Unload();
        StartPlugin(c.ini);
        HWND dialog = OpenDialog();
        ASSERT_NE(dialog, nullptr);
        const std::vector<SystemMenuItem> items = ReadSystemMenu(dialog);
        ASSERT_GT(items.size(), kSwitches + 1u);
        const std::size_t first = items.size() - kSwitches;
        bool move = false;
        bool close = false;
        for (std::size_t i = 0; i + 1 < first; ++i) {
            SCOPED_TRACE(i);
            if (items[i].type & MFT_SEPARATOR) continue;
            EXPECT_GE(items[i].id, 0xF000u) << "only the system's own commands come before the switches";
            move = move || items[i].id == SC_MOVE;
            close = close || items[i].id == SC_CLOSE;
        }
        EXPECT_TRUE(move);
        EXPECT_TRUE(close);
        EXPECT_NE(items[first - 1].type & MFT_SEPARATOR, 0u);
        for (std::size_t i = first; i < items.size(); ++i) {
            SCOPED_TRACE(kSwitchKeys[i - first]);
            EXPECT_EQ(items[i].type, UINT{MFT_STRING});
            // Below the system's commands, with the four bits Windows keeps clear.
            EXPECT_NE(items[i].id, 0u);
            EXPECT_LT(items[i].id, 0xF000u);
            EXPECT_EQ(items[i].id & 0xF, 0u);
            for (std::size_t j = first; j < i; ++j) EXPECT_NE(items[i].id, items[j].id);
        }
        EXPECT_EQ(SwitchChecks(dialog), c.checked);
        SendMessageA(dialog, WM_CLOSE, 0, 0);
        PumpMessages(dialog);
    }
}

// Choosing a switch flips its check mark and does nothing else: the dialog
// stays open with its edits, the file stays, and a mail shown meanwhile still
// gets the switches as loaded.
TEST_F(SettingsDialogTest, ChoosingASwitchOnlyFlipsItsCheckMark)
{
    StartPlugin("[main]\r\nnoheader=0\r\nn=1\r\n00=subject\r\n[display]\r\ndecode=1\r\n");
    const std::string savedBefore = plugin.IniFile();
    // "Subject: 日本" decoded; the name matches only regardless of case.
    const std::string mail = "Subject: =?UTF-8?B?5pel5pys?=\r\n";
    ASSERT_EQ(ViewerBlockFor(mail), "\r\n");
    HWND dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    TypeAndAdd(dialog, "Subject");
    const std::vector<UINT> ids = SwitchIds(dialog);
    ASSERT_EQ(ids.size(), static_cast<std::size_t>(kSwitches));

    struct ToggleCase {
        const char* name;
        int item;        // -1: a command that is no item's
        WPARAM lowBits;  // what Windows may put into the four low bits
        std::vector<bool> checked;
    };
    const ToggleCase cases[] = {
        {"decode off", 0, 0, {false, false, false, false, false, false}},
        {"ignorecase on", 2, 0, {false, false, true, false, false, false}},
        {"unfold on, low bits set", 1, 0x0002, {false, true, true, false, false, false}},
        {"unfold off again", 1, 0x000F, {false, false, true, false, false, false}},
        {"decode on again", 0, 0, {true, false, true, false, false, false}},
        {"localdate on", 3, 0, {true, false, true, true, false, false}},
        {"shortlists on, low bits set", 4, 0x0003, {true, false, true, true, true, false}},
        {"sender on, low bits set", 5, 0x000C, {true, false, true, true, true, true}},
        {"sender off again", 5, 0, {true, false, true, true, true, false}},
        {"an id past the items", -1, 0, {true, false, true, true, true, false}},
    };
    for (const ToggleCase& c : cases) {
        SCOPED_TRACE(c.name);
        const UINT id = c.item >= 0 ? ids[static_cast<std::size_t>(c.item)] : ids.back() + 0x10;
        SendMessageA(dialog, WM_SYSCOMMAND, id | c.lowBits, 0);
        PumpMessages(dialog);
        ASSERT_TRUE(IsWindow(dialog));
        EXPECT_EQ(SwitchChecks(dialog), c.checked);
        EXPECT_EQ(Items(dialog, IDC_NAME_LIST), (std::vector<std::string>{"subject", "Subject"}));
        EXPECT_EQ(plugin.IniFile(), savedBefore);
        EXPECT_EQ(ViewerBlockFor(mail), "\r\n");
    }
}

// The same items chosen through the menu itself, opened as Alt+Space opens it.
TEST_F(SettingsDialogTest, TheSwitchesCanBeChosenInTheOpenSystemMenu)
{
    StartPlugin();
    HWND dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    // Without them, Up would choose one of Wine's own items ("About Wine").
    ASSERT_EQ(SwitchIds(dialog).size(), static_cast<std::size_t>(kSwitches));
    // The menu opens on its first item; Up from there wraps round to the last.
    ASSERT_TRUE(UseSystemMenu(dialog, {VK_UP, VK_RETURN}));
    EXPECT_EQ(SwitchChecks(dialog), (std::vector<bool>{false, false, false, false, false, true}));
    ASSERT_TRUE(UseSystemMenu(dialog, {VK_UP, VK_UP, VK_UP, VK_UP, VK_UP, VK_UP, VK_RETURN}));
    EXPECT_EQ(SwitchChecks(dialog), (std::vector<bool>{true, false, false, false, false, true}));
    // Closed without a choice, it changes nothing. (Under Wine the first Esc
    // closes the menu, the second leaves the menu mode.)
    ASSERT_TRUE(UseSystemMenu(dialog, {VK_UP, VK_ESCAPE, VK_ESCAPE}));
    EXPECT_EQ(SwitchChecks(dialog), (std::vector<bool>{true, false, false, false, false, true}));
    ASSERT_TRUE(IsWindow(dialog));
    Click(dialog, IDOK);
    EXPECT_EQ(SavedSwitches(plugin), (std::vector<std::string>{"1", "0", "0", "<absent>", "<absent>", "1"}));
}

// OK saves the check marks with the list, by the file's [display] rule; the
// next mail shows by them, and so does the dialog after a restart.
TEST_F(SettingsDialogTest, OkSavesTheSwitchesAndARestartShowsThem)
{
    struct OkCase {
        const char* name;
        const char* ini;
        std::vector<int> chosen;  // items, in the order chosen
        std::vector<std::string> saved;
        const char* block;  // for mail, after OK
    };
    // "Subject: 日本", folded, with the name in lower case.
    const std::string mail = "subject: =?UTF-8?B?5pel?=\r\n =?UTF-8?B?5pys?=\r\n";
    const char* const absent = "<absent>";
    const OkCase cases[] = {
        {"nothing chosen, no section: none written", "[main]\r\nn=1\r\n00=Subject\r\n", {},
         {absent, absent, absent, absent, absent, absent}, "\r\n"},
        {"chosen twice, no section: none written", "[main]\r\nn=1\r\n00=Subject\r\n", {0, 0},
         {absent, absent, absent, absent, absent, absent}, "\r\n"},
        {"ignorecase on", "[main]\r\nn=1\r\n00=Subject\r\n", {2}, {"0", "0", "1", absent, absent, absent},
         "subject: =?UTF-8?B?5pel?=\r\n\r\n"},
        {"all but localdate, shortlists and sender on", "[main]\r\nn=1\r\n00=Subject\r\n", {1, 2, 0},
         {"1", "1", "1", absent, absent, absent}, "subject: \x93\xfa\x96\x7b\r\n\r\n"},
        {"localdate on", "[main]\r\nn=1\r\n00=Subject\r\n", {3}, {"0", "0", "0", "1", absent, absent}, "\r\n"},
        {"shortlists on", "[main]\r\nn=1\r\n00=Subject\r\n", {4}, {"0", "0", "0", absent, "1", absent}, "\r\n"},
        {"sender on", "[main]\r\nn=1\r\n00=Subject\r\n", {5}, {"0", "0", "0", absent, absent, "1"}, "\r\n"},
        {"all off, the section kept",
         "[main]\r\nn=1\r\n00=Subject\r\n[display]\r\ndecode=1\r\nunfold=1\r\nignorecase=1\r\nlocaldate=1\r\n"
         "shortlists=1\r\nsender=1\r\n",
         {0, 1, 2, 3, 4, 5}, {"0", "0", "0", "0", "0", "0"}, "\r\n"},
    };
    for (const OkCase& c : cases) {
        SCOPED_TRACE(c.name);
        plugin.Unload();
        DeleteFileA(plugin.settingsPath.c_str());
        StartPlugin(c.ini);
        HWND dialog = OpenDialog();
        ASSERT_NE(dialog, nullptr);
        const std::vector<UINT> ids = SwitchIds(dialog);
        ASSERT_EQ(ids.size(), static_cast<std::size_t>(kSwitches));
        for (int item : c.chosen) SendMessageA(dialog, WM_SYSCOMMAND, ids[static_cast<std::size_t>(item)], 0);
        const std::vector<bool> checked = SwitchChecks(dialog);
        Click(dialog, IDOK);
        ASSERT_FALSE(IsWindow(dialog));
        EXPECT_EQ(SavedSwitches(plugin), c.saved);
        EXPECT_EQ(plugin.IniValue("main", "00"), "Subject");
        EXPECT_EQ(ViewerBlockFor(mail), c.block);

        RestartPlugin();
        EXPECT_EQ(ViewerBlockFor(mail), c.block);
        HWND reopened = OpenDialog();
        ASSERT_NE(reopened, nullptr);
        EXPECT_EQ(SwitchChecks(reopened), checked);
        SendMessageA(reopened, WM_CLOSE, 0, 0);
        PumpMessages(reopened);
    }
}

// With the switches chosen and no OK, every way of closing drops them.
TEST_F(SettingsDialogTest, ClosingWithoutOkDropsTheChosenSwitches)
{
    StartPlugin("[main]\r\nn=1\r\n00=Subject\r\n[display]\r\ndecode=1\r\n");
    const std::string savedBefore = plugin.IniFile();
    const std::string mail = "subject: =?UTF-8?B?5pel?=\r\nSubject: =?UTF-8?B?5pel?=\r\n";
    // "Subject: 日"
    const std::string before = "Subject: \x93\xfa\r\n\r\n";
    ASSERT_EQ(ViewerBlockFor(mail), before);
    for (const CloseCase& c : kWaysOfClosing) {
        SCOPED_TRACE(c.name);
        HWND dialog = OpenDialog();
        ASSERT_NE(dialog, nullptr);
        const std::vector<UINT> ids = SwitchIds(dialog);
        ASSERT_EQ(ids.size(), static_cast<std::size_t>(kSwitches));
        for (UINT id : ids) SendMessageA(dialog, WM_SYSCOMMAND, id, 0);
        ASSERT_EQ(SwitchChecks(dialog), (std::vector<bool>{false, true, true, true, true, true}));
        SendMessageA(dialog, c.message, c.wParam, 0);
        PumpMessages(dialog);
        EXPECT_FALSE(IsWindow(dialog));
        EXPECT_EQ(plugin.IniFile(), savedBefore);
        EXPECT_EQ(ViewerBlockFor(mail), before);
    }
    HWND reopened = OpenDialog();
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(SwitchChecks(reopened), (std::vector<bool>{true, false, false, false, false, false}));
}

// The system's own commands still reach the default processing (the close
// box and the keyboard's opening of the menu are above).
TEST_F(SettingsDialogTest, TheSystemsOwnCommandsStillWork)
{
    StartPlugin();
    HWND dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    // A move from the keyboard, which Enter ends. (Under Wine's null display
    // driver the arrows leave the frame where it is, so only the loop counts.)
    const ModalLoopRun move = RunModalSystemCommand(dialog, SC_MOVE, 0, WM_ENTERSIZEMOVE, {VK_RETURN});
    EXPECT_EQ(move.starts, 1);
    EXPECT_FALSE(move.timedOut);
    EXPECT_TRUE(IsWindow(dialog));

    SendMessageA(dialog, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(IsIconic(dialog));
    SendMessageA(dialog, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(IsIconic(dialog));
    EXPECT_EQ(SwitchChecks(dialog), (std::vector<bool>{false, false, false, false, false, false}));
}

}  // namespace
