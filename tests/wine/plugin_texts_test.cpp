// The texts the loaded Varnook.dll shows and reports, in the language of the code page it runs under.
//
// CTest runs this program twice: in ja_JP.UTF-8 (code page 932, the Japanese
// texts) and in en_US.UTF-8 (code page 1252, the English texts). Its one
// argument is the code page the run is meant to have. Both runs go through the
// same table of dialog behaviour, so the two dialogs cannot drift apart.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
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

UINT runCodePage = 0;

constexpr WORD kJapaneseLanguage = MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT);
constexpr WORD kEnglishLanguage = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);

// What the user sees in one language. Narrow texts are the bytes the plug-in
// hands out in that code page; wide ones are what the dialog's windows hold.
struct LanguageTexts {
    UINT codePage;
    WORD language;      // of the dialog template
    WORD otherLanguage;  // a UI language that must not sway the choice
    const char* versionBlock;
    const char* description;
    const char* tooLong;
    const wchar_t* caption;
    WORD fontPoints;
    BYTE fontCharset;
    const wchar_t* fontName;
    const wchar_t* add;
    const wchar_t* remove;
    const wchar_t* up;
    const wchar_t* down;
    const wchar_t* showMissing;
    // The Japanese dialog stays the ANSI window it always was; the English
    // one must be Unicode, or its controls get "▲" and "▼" through code page
    // 1252, which turns them into "?".
    bool unicodeWindow;
};

const LanguageTexts kJapanese = {
    932,
    kJapaneseLanguage,
    kEnglishLanguage,
    "041103a4",
    // "指定したメールヘッダをメール本文内に表示します。" in code page 932.
    "\x8e\x77\x92\xe8\x82\xb5\x82\xbd\x83\x81\x81\x5b\x83\x8b\x83\x77\x83\x62\x83\x5f"
    "\x82\xf0\x83\x81\x81\x5b\x83\x8b\x96\x7b\x95\xb6\x93\xe0\x82\xc9\x95\x5c\x8e\xa6"
    "\x82\xb5\x82\xdc\x82\xb7\x81\x42",
    // "ヘッダが長過ぎる" in code page 932.
    "\x83\x77\x83\x62\x83\x5f\x82\xaa\x92\xb7\x89\xdf\x82\xac\x82\xe9",
    L"設定",
    12,
    SHIFTJIS_CHARSET,
    L"MS UI Gothic",
    L"追加",
    L"削除",
    L"▲",
    L"▼",
    L"該当するヘッダが無くても表示する",
    false,
};

const LanguageTexts kEnglish = {
    1252,
    kEnglishLanguage,
    kJapaneseLanguage,
    "040904e4",
    "Shows the chosen mail header fields inside the mail's body text.",
    "The header is too long",
    L"Settings",
    8,
    DEFAULT_CHARSET,
    L"MS Shell Dlg",
    L"Add",
    L"Delete",
    L"▲",
    L"▼",
    L"Show missing fields too",
    true,
};

const LanguageTexts& Expected() { return runCodePage == 932 ? kJapanese : kEnglish; }

std::wstring WindowTextW(HWND window)
{
    wchar_t text[512] = L"";
    GetWindowTextW(window, text, 512);
    return text;
}

// One dialog template (DLGTEMPLATEEX and its items) as stored.
struct TemplateItem {
    DWORD helpId, extendedStyle, style;
    short x, y, width, height;
    DWORD id;
    std::wstring className;  // "#number" for an ordinal
    std::wstring text;
    WORD creationData;
};
struct DialogTemplate {
    WORD version, signature;
    DWORD helpId, extendedStyle, style;
    short x, y, width, height;
    std::wstring menu, className, caption;
    WORD points, weight;
    BYTE italic, charset;
    std::wstring font;
    std::vector<TemplateItem> items;
};

// The template 101 of module in language (the system may fall back to
// another language's), or null when there is none.
const BYTE* FindTemplate(HMODULE module, WORD language)
{
    HRSRC found = FindResourceExA(module, RT_DIALOG, MAKEINTRESOURCEA(IDD_SETTINGS), language);
    if (found == nullptr) return nullptr;
    return static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
}

DialogTemplate ReadTemplate(const BYTE* data)
{
    TemplateReader reader{data, data};
    DialogTemplate t{};
    t.version = reader.Word();
    t.signature = reader.Word();
    t.helpId = reader.Dword();
    t.extendedStyle = reader.Dword();
    t.style = reader.Dword();
    const WORD count = reader.Word();
    t.x = reader.Short();
    t.y = reader.Short();
    t.width = reader.Short();
    t.height = reader.Short();
    t.menu = reader.WideTextOrOrdinal();
    t.className = reader.WideTextOrOrdinal();
    t.caption = reader.WideTextOrOrdinal();
    t.points = reader.Word();
    t.weight = reader.Word();
    t.italic = reader.Byte();
    t.charset = reader.Byte();
    t.font = reader.WideTextOrOrdinal();
    for (WORD i = 0; i < count; ++i) {
        reader.AlignToDword();
        TemplateItem item{};
        item.helpId = reader.Dword();
        item.extendedStyle = reader.Dword();
        item.style = reader.Dword();
        item.x = reader.Short();
        item.y = reader.Short();
        item.width = reader.Short();
        item.height = reader.Short();
        item.id = reader.Dword();
        item.className = reader.WideTextOrOrdinal();
        item.text = reader.WideTextOrOrdinal();
        item.creationData = reader.Word();
        t.items.push_back(item);
    }
    return t;
}

// The template's texts by control id, in the order of the language's texts.
struct ControlText {
    int id;
    const wchar_t* LanguageTexts::*text;
};
const ControlText kControlTexts[] = {
    {IDC_ADD, &LanguageTexts::add},   {IDC_DELETE, &LanguageTexts::remove},
    {IDC_UP, &LanguageTexts::up},     {IDC_DOWN, &LanguageTexts::down},
    {IDC_SHOW_MISSING, &LanguageTexts::showMissing},
};

// The display switches' items at the end of the dialog's system menu, in
// order, with the texts each language's window shows. The Japanese ones come
// from code page 932 bytes in the plug-in.
struct SwitchItemText {
    const char* key;  // in the settings file's [display]
    const wchar_t* japanese;
    const wchar_t* english;
};
const SwitchItemText kSwitchItems[] = {
    {"decode", L"エンコードされたヘッダを復号して表示する", L"Decode encoded header text"},
    {"unfold", L"折り返されたヘッダを1行にまとめて表示する", L"Show folded fields on one line"},
    {"ignorecase", L"ヘッダ名の大文字と小文字を区別しない", L"Match field names regardless of case"},
    {"localdate", L"日時をこのパソコンの時刻でも表示する", L"Also show dates in this computer's time"},
    {"shortlists", L"長い宛先リストを短くして表示する", L"Shorten long address lists"},
    {"sender", L"認証結果と返信先を確かめやすく表示する", L"Show authentication results and Reply-To briefly"},
};
constexpr std::size_t kSwitchCount = sizeof kSwitchItems / sizeof kSwitchItems[0];

class PluginTextsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetHostStub();
        owner = CreateWindowExA(0, "STATIC", "host", WS_OVERLAPPEDWINDOW, 100, 80, 600, 500, nullptr, nullptr,
                                nullptr, nullptr);
        ASSERT_NE(owner, nullptr);
    }
    void TearDown() override
    {
        StopAnsweringMessageBoxes();
        // The owned dialog goes with its owner, before the module it runs from.
        if (owner != nullptr) DestroyWindow(owner);
        PumpMessages();
        plugin.Remove();
        ResetHostStub();
    }

    void StartPlugin(const std::string& ini = "")
    {
        ASSERT_EQ(plugin.Load(ini), 1);
        ASSERT_EQ(plugin.BKC_OnStart(), 0);
    }

    HWND OpenDialog()
    {
        EXPECT_EQ(plugin.BKC_OnPlugInSetup(owner), 1);
        PumpMessages();
        HWND dialog = FindOwnedDialog(owner);
        EXPECT_NE(dialog, nullptr);
        char title[64] = "";
        if (dialog != nullptr) GetWindowTextA(dialog, title, sizeof title);
        EXPECT_STREQ(title, VARNOOK_DISPLAY_NAME " " VARNOOK_VERSION_TEXT);
        return dialog;
    }

    void Click(HWND dialog, int id)
    {
        PressDialogButton(dialog, id);
        PumpMessages(dialog);
    }

    std::vector<std::string> ListItems(HWND dialog)
    {
        HWND list = GetDlgItem(dialog, IDC_NAME_LIST);
        std::vector<std::string> items;
        const int count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            char item[4096] = "";
            if (SendMessageA(list, LB_GETTEXTLEN, i, 0) < static_cast<LRESULT>(sizeof item))
                SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(item));
            items.push_back(item);
        }
        return items;
    }

    // Checks the texts of an open dialog against the language's.
    void ExpectDialogTexts(HWND dialog, const LanguageTexts& texts)
    {
        for (const ControlText& control : kControlTexts) {
            SCOPED_TRACE(control.id);
            EXPECT_EQ(WindowTextW(GetDlgItem(dialog, control.id)), texts.*control.text);
        }
        EXPECT_EQ(WindowTextW(GetDlgItem(dialog, IDOK)), L"OK");
        EXPECT_EQ(IsWindowUnicode(dialog) != FALSE, texts.unicodeWindow);
        LOGFONTW font{};
        ASSERT_NE(GetObjectW(reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0)), sizeof font, &font), 0);
        EXPECT_STREQ(font.lfFaceName, texts.fontName);
        HDC screen = GetDC(nullptr);
        EXPECT_EQ(font.lfHeight, -MulDiv(texts.fontPoints, GetDeviceCaps(screen, LOGPIXELSY), 72));
        ReleaseDC(nullptr, screen);
    }

    HWND owner = nullptr;
    PrivatePlugin plugin{"plugin_texts"};
};

TEST_F(PluginTextsTest, RunsUnderTheCodePageItWasStartedFor)
{
    EXPECT_EQ(GetACP(), runCodePage);
}

TEST_F(PluginTextsTest, DescriptionRecord)
{
    StartPlugin();
    unsigned char record[1024];
    std::memset(record, 0xCC, sizeof record);
    EXPECT_EQ(plugin.BKC_OnPlugInInfo(record), 0);

    unsigned char expected[sizeof record];
    std::memset(expected, 0xCC, sizeof expected);
    const struct {
        int offset;
        const char* text;
    } fields[] = {{0, VARNOOK_DISPLAY_NAME}, {80, VARNOOK_VENDOR}, {160, VARNOOK_VERSION_TEXT},
                  {240, Expected().description}};
    for (const auto& field : fields) std::memcpy(expected + field.offset, field.text, std::strlen(field.text) + 1);
    for (std::size_t i = 0; i < sizeof record; ++i) ASSERT_EQ(record[i], expected[i]) << "byte " << i;
}

TEST_F(PluginTextsTest, VersionRecordHasTheJapaneseBlockFirstAndAnEnglishOne)
{
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    std::string dll(path, length);
    dll = dll.substr(0, dll.find_last_of('\\') + 1) + "Varnook.dll";
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(dll.c_str(), &ignored);
    ASSERT_GT(size, 0u);
    std::vector<char> data(size);
    ASSERT_TRUE(GetFileVersionInfoA(dll.c_str(), 0, size, data.data()));

    WORD* translation = nullptr;
    UINT translationSize = 0;
    ASSERT_TRUE(VerQueryValueA(data.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation),
                               &translationSize));
    ASSERT_EQ(translationSize, 8u);
    EXPECT_EQ(std::vector<WORD>(translation, translation + 4), (std::vector<WORD>{0x0411, 932, 0x0409, 1252}));

    // The string blocks in stored order: the children of StringFileInfo.
    std::vector<std::wstring> blocks;
    {
        const BYTE* at = reinterpret_cast<const BYTE*>(data.data());
        const BYTE* end = at + reinterpret_cast<const WORD*>(at)[0];
        auto align = [&](const BYTE* p) { return at + ((p - at + 3) & ~3); };
        auto keyOf = [](const BYTE* node) { return std::wstring(reinterpret_cast<const wchar_t*>(node + 6)); };
        auto skipHeader = [&](const BYTE* node) {
            const WORD valueLength = reinterpret_cast<const WORD*>(node)[1];
            const WORD type = reinterpret_cast<const WORD*>(node)[2];
            const BYTE* value = align(node + 6 + (keyOf(node).size() + 1) * 2);
            return align(value + (type == 1 ? valueLength * 2 : valueLength));
        };
        for (const BYTE* child = skipHeader(at); child < end;
             child = align(child + reinterpret_cast<const WORD*>(child)[0])) {
            if (keyOf(child) != L"StringFileInfo") continue;
            const BYTE* childEnd = child + reinterpret_cast<const WORD*>(child)[0];
            for (const BYTE* block = skipHeader(child); block < childEnd;
                 block = align(block + reinterpret_cast<const WORD*>(block)[0]))
                blocks.push_back(keyOf(block));
        }
    }
    EXPECT_EQ(blocks, (std::vector<std::wstring>{L"041103a4", L"040904e4"}));

    // The block of this run's language reads back, through the system's code
    // page, as the text the plug-in reports.
    const struct {
        const char* name;
        const char* value;
    } fields[] = {
        {"CompanyName", VARNOOK_VENDOR},
        {"ProductName", VARNOOK_DISPLAY_NAME},
        {"FileVersion", VARNOOK_VERSION_TEXT},
        {"ProductVersion", VARNOOK_VERSION_TEXT},
        {"InternalName", "Varnook"},
        {"OriginalFilename", "Varnook.dll"},
        {"FileDescription", Expected().description},
    };
    for (const auto& field : fields) {
        const std::string query = std::string("\\StringFileInfo\\") + Expected().versionBlock + "\\" + field.name;
        char* value = nullptr;
        UINT valueSize = 0;
        ASSERT_TRUE(VerQueryValueA(data.data(), query.c_str(), reinterpret_cast<void**>(&value), &valueSize))
            << query;
        EXPECT_STREQ(value, field.value) << query;
    }
}

TEST_F(PluginTextsTest, TemplatesDifferInTextsAndFontAlone)
{
    StartPlugin();
    const BYTE* japaneseData = FindTemplate(plugin.module, kJapaneseLanguage);
    const BYTE* englishData = FindTemplate(plugin.module, kEnglishLanguage);
    ASSERT_NE(japaneseData, nullptr);
    ASSERT_NE(englishData, nullptr);
    ASSERT_NE(japaneseData, englishData);
    const DialogTemplate japanese = ReadTemplate(japaneseData);
    const DialogTemplate english = ReadTemplate(englishData);

    for (const DialogTemplate* t : {&japanese, &english}) {
        const LanguageTexts& texts = t == &japanese ? kJapanese : kEnglish;
        SCOPED_TRACE(texts.codePage);
        EXPECT_EQ(t->caption, texts.caption);
        EXPECT_EQ(t->points, texts.fontPoints);
        EXPECT_EQ(t->weight, FW_NORMAL);
        EXPECT_EQ(t->italic, 0);
        EXPECT_EQ(t->charset, texts.fontCharset);
        EXPECT_EQ(t->font, texts.fontName);
        for (const ControlText& control : kControlTexts) {
            SCOPED_TRACE(control.id);
            bool found = false;
            for (const TemplateItem& item : t->items) {
                if (item.id != static_cast<DWORD>(control.id)) continue;
                found = true;
                EXPECT_EQ(item.text, texts.*control.text);
            }
            EXPECT_TRUE(found);
        }
    }

    EXPECT_EQ(english.version, japanese.version);
    EXPECT_EQ(english.signature, japanese.signature);
    EXPECT_EQ(english.helpId, japanese.helpId);
    EXPECT_EQ(english.extendedStyle, japanese.extendedStyle);
    EXPECT_EQ(english.style, japanese.style);
    EXPECT_EQ(english.x, japanese.x);
    EXPECT_EQ(english.y, japanese.y);
    EXPECT_EQ(english.width, japanese.width);
    EXPECT_EQ(english.height, japanese.height);
    EXPECT_EQ(english.menu, japanese.menu);
    EXPECT_EQ(english.className, japanese.className);
    ASSERT_EQ(english.items.size(), japanese.items.size());
    for (std::size_t i = 0; i < english.items.size(); ++i) {
        const TemplateItem& e = english.items[i];
        const TemplateItem& j = japanese.items[i];
        SCOPED_TRACE(j.id);
        EXPECT_EQ(e.id, j.id);
        EXPECT_EQ(e.helpId, j.helpId);
        EXPECT_EQ(e.extendedStyle, j.extendedStyle);
        EXPECT_EQ(e.style, j.style);
        EXPECT_EQ(e.x, j.x);
        EXPECT_EQ(e.y, j.y);
        EXPECT_EQ(e.width, j.width);
        EXPECT_EQ(e.height, j.height);
        EXPECT_EQ(e.className, j.className);
        EXPECT_EQ(e.creationData, j.creationData);
        if (j.id == IDOK || j.id == IDC_FIELD_COMBO || j.id == IDC_NAME_LIST) {
            EXPECT_EQ(e.text, j.text);
        }
    }
}

TEST_F(PluginTextsTest, DialogShowsTheCodePagesTextsWithItsControlsInTheirPlaces)
{
    StartPlugin();
    HWND dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    ExpectDialogTexts(dialog, Expected());

    // Every control stands where the template puts it, in this dialog's units.
    const BYTE* data = FindTemplate(plugin.module, Expected().language);
    ASSERT_NE(data, nullptr);
    for (const TemplateItem& item : ReadTemplate(data).items) {
        SCOPED_TRACE(item.id);
        // The dialog manager converts place and size each on its own.
        RECT expected{item.x, item.y, item.width, item.height};
        MapDialogRect(dialog, &expected);
        RECT actual;
        HWND control = GetDlgItem(dialog, static_cast<int>(item.id));
        ASSERT_NE(control, nullptr);
        GetWindowRect(control, &actual);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&actual), 2);
        EXPECT_EQ(actual.left, expected.left);
        EXPECT_EQ(actual.top, expected.top);
        EXPECT_EQ(actual.right - actual.left, expected.right);
        // A closed drop-down combo box is as high as its edit field.
        if (item.id != IDC_FIELD_COMBO) {
            EXPECT_EQ(actual.bottom - actual.top, expected.bottom);
        }
    }
}

// The check box's label fits beside its box in the control's own font, in
// both languages: a label wider than the control is cut where it ends.
TEST_F(PluginTextsTest, TheShowMissingLabelFitsItsCheckBox)
{
    StartPlugin();
    HWND dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    HWND box = GetDlgItem(dialog, IDC_SHOW_MISSING);
    ASSERT_NE(box, nullptr);
    const HFONT font = reinterpret_cast<HFONT>(SendMessageW(box, WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr);
    wchar_t label[128];
    const int length = GetWindowTextW(box, label, 128);
    ASSERT_GT(length, 0);
    HDC dc = GetDC(box);
    const HGDIOBJ before = SelectObject(dc, font);
    SIZE extent{};
    TEXTMETRICW metrics{};
    const bool measured = GetTextExtentPoint32W(dc, label, length, &extent) && GetTextMetricsW(dc, &metrics);
    SelectObject(dc, before);
    ReleaseDC(box, dc);
    ASSERT_TRUE(measured);
    RECT client;
    ASSERT_TRUE(GetClientRect(box, &client));
    // The box itself, as wide as a menu's check mark, and the gap before the
    // label, which the button keeps at about half a character.
    const int boxRoom = GetSystemMetrics(SM_CXMENUCHECK) + metrics.tmAveCharWidth / 2;
    EXPECT_LE(boxRoom + extent.cx, client.right - client.left)
        << "label " << extent.cx << " px, box " << boxRoom << " px, control " << client.right - client.left << " px";
}

// A lookup of the template by id alone follows the thread's languages: its
// UI language on Windows, its locale under Wine. Here both are the other
// language's, and the code page still decides.
TEST_F(PluginTextsTest, TheOtherUiLanguageDoesNotSwayTheDialog)
{
    StartPlugin();
    const LANGID uiLanguage = GetThreadUILanguage();
    const LCID locale = GetThreadLocale();
    const WORD other = Expected().otherLanguage;
    ASSERT_EQ(SetThreadUILanguage(other), other);
    ASSERT_TRUE(SetThreadLocale(MAKELCID(other, SORT_DEFAULT)));
    HWND dialog = OpenDialog();
    SetThreadLocale(locale);
    SetThreadUILanguage(uiLanguage);
    ASSERT_NE(dialog, nullptr);
    ExpectDialogTexts(dialog, Expected());
}

// Add, Up, Down, Delete and OK do the same in both languages: one table, run
// in each code page. The list starts as A, B, C.
TEST_F(PluginTextsTest, EditingAndOkBehaveAlikeInBothLanguages)
{
    StartPlugin("[main]\r\nnoheader=0\r\nn=3\r\n00=A\r\n01=B\r\n02=C\r\n");
    HWND dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);

    constexpr int kKeep = -2;  // leave the selection as it is
    struct EditCase {
        const char* name;
        const char* typed;  // set into the combo box first, when not null
        int select;         // -1: none
        int button;
        std::vector<std::string> after;
        int selectedAfter;
    };
    const EditCase cases[] = {
        {"Add with nothing typed", "", kKeep, IDC_ADD, {"A", "B", "C"}, -1},
        {"Add appends", "Subject", kKeep, IDC_ADD, {"A", "B", "C", "Subject"}, -1},
        {"Add takes a name twice", "A", kKeep, IDC_ADD, {"A", "B", "C", "Subject", "A"}, -1},
        {"Up without selection", nullptr, -1, IDC_UP, {"A", "B", "C", "Subject", "A"}, -1},
        {"Down without selection", nullptr, -1, IDC_DOWN, {"A", "B", "C", "Subject", "A"}, -1},
        {"Delete without selection", nullptr, -1, IDC_DELETE, {"A", "B", "C", "Subject", "A"}, -1},
        {"Up on the first", nullptr, 0, IDC_UP, {"A", "B", "C", "Subject", "A"}, 0},
        {"Down on the last", nullptr, 4, IDC_DOWN, {"A", "B", "C", "Subject", "A"}, 4},
        {"Up", nullptr, 3, IDC_UP, {"A", "B", "Subject", "C", "A"}, 2},
        {"Down", nullptr, 0, IDC_DOWN, {"B", "A", "Subject", "C", "A"}, 1},
        {"Delete", nullptr, 4, IDC_DELETE, {"B", "A", "Subject", "C"}, -1},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.typed != nullptr) SetDlgItemTextA(dialog, IDC_FIELD_COMBO, c.typed);
        if (c.select != kKeep) SendDlgItemMessageA(dialog, IDC_NAME_LIST, LB_SETCURSEL, c.select, 0);
        Click(dialog, c.button);
        EXPECT_EQ(ListItems(dialog), c.after);
        EXPECT_EQ(SendDlgItemMessageA(dialog, IDC_NAME_LIST, LB_GETCURSEL, 0, 0), c.selectedAfter);
    }

    Click(dialog, IDC_SHOW_MISSING);
    Click(dialog, IDOK);
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(plugin.IniValue("main", "noheader"), "1");
    EXPECT_EQ(plugin.IniValue("main", "n"), "4");
    const char* const keys[] = {"00", "01", "02", "03"};
    const char* const names[] = {"B", "A", "Subject", "C"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(plugin.IniValue("main", keys[i]), names[i]) << keys[i];
    // The next mail shown follows the new selection, placeholders included.
    HostStub.viewerMimeType = "text/plain";
    HostStub.viewerText = "body\r\n";
    HostStub.header = "Subject: Hi\r\nA: a\r\n";
    plugin.BKC_OnOpenMail("mail-1");
    EXPECT_EQ(HostStub.viewerBlock, "B: \r\nA: a\r\nSubject: Hi\r\nC: \r\n\r\n");
}

TEST_F(PluginTextsTest, TooLongMessageIsInTheCodePagesLanguage)
{
    StartPlugin();
    HWND dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    HWND list = GetDlgItem(dialog, IDC_NAME_LIST);
    const std::string tooLong(2049, 'T');
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("A"));
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(tooLong.c_str()));

    ASSERT_TRUE(StartAnsweringMessageBoxes(dialog));
    const MessageBoxSeen& seenBox = AnsweredMessageBoxes();
    SendMessageA(list, LB_SETCURSEL, 1, 0);
    Click(dialog, IDC_UP);
    EXPECT_EQ(seenBox.count, 1);
    EXPECT_EQ(seenBox.caption, VARNOOK_DISPLAY_NAME);
    EXPECT_EQ(seenBox.text, Expected().tooLong);
    EXPECT_EQ(ListItems(dialog), (std::vector<std::string>{"A", tooLong}));
}

// The switch items read in the code page's language, in both kinds of
// window, and choosing one, through the open menu, and OK save alike.
TEST_F(PluginTextsTest, SystemMenuSwitchesAreInTheCodePagesLanguageAndSaveAlike)
{
    StartPlugin("[main]\r\nnoheader=0\r\nn=1\r\n00=Subject\r\n[display]\r\nunfold=1\r\n");
    HWND dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    std::vector<SystemMenuItem> items = ReadSystemMenu(dialog);
    ASSERT_GT(items.size(), kSwitchCount);
    const std::size_t first = items.size() - kSwitchCount;
    EXPECT_NE(items[first - 1].type & MFT_SEPARATOR, 0u);
    for (std::size_t i = 0; i < kSwitchCount; ++i) {
        const SwitchItemText& expected = kSwitchItems[i];
        SCOPED_TRACE(expected.key);
        EXPECT_EQ(items[first + i].text, runCodePage == 932 ? expected.japanese : expected.english);
        EXPECT_EQ((items[first + i].state & MFS_CHECKED) != 0, i == 1);
    }

    // Below the system's own commands, so that neither the command nor the
    // menu's last item starts a move, a close or Wine's about box.
    ASSERT_LT(items[first].id, 0xF000u);
    ASSERT_LT(items.back().id, 0xF000u);
    // Up from the first item wraps round to the last; the others but the
    // one loaded on are chosen by their commands.
    ASSERT_TRUE(UseSystemMenu(dialog, {VK_UP, VK_RETURN}));
    for (std::size_t i = 0; i + 1 < kSwitchCount; ++i)
        if (i != 1) SendMessageA(dialog, WM_SYSCOMMAND, items[first + i].id, 0);
    Click(dialog, IDOK);
    EXPECT_FALSE(IsWindow(dialog));
    for (std::size_t i = 0; i < kSwitchCount; ++i)
        EXPECT_EQ(plugin.IniValue("display", kSwitchItems[i].key), "1") << kSwitchItems[i].key;
}

}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (argc != 2 || (std::strcmp(argv[1], "932") != 0 && std::strcmp(argv[1], "1252") != 0)) {
        std::fprintf(stderr, "usage: plugin_texts_test 932|1252 (the code page the run is meant to have)\n");
        return 2;
    }
    runCodePage = static_cast<UINT>(std::atoi(argv[1]));
    return RUN_ALL_TESTS();
}
