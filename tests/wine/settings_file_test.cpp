// The header selection kept in its INI file, through the real profile API.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "hoststub/file_io.h"
#include "settings/display_settings.h"
#include "settings/header_selection.h"
#include "settings/settings_file.h"

namespace {

// The settings code works on globals: SettingsFilePath, HeaderSelection and DisplaySettings. Each
// test therefore starts with a path that has no file behind it and with an empty selection.
// DisplaySettings is not reset here, so what a test reads from it after a load comes from
// LoadSettings.
class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char folder[MAX_PATH];
        GetTempPathA(sizeof folder, folder);
        // GetTempPathA ends its result with a backslash, so the name can follow directly. The
        // process id keeps two runs at the same time from sharing one file.
        std::snprintf(SettingsFilePath, sizeof SettingsFilePath, "%svarnook-settings-%lu.ini", folder,
                      GetCurrentProcessId());
        DeleteFileA(SettingsFilePath);
        // Release comes first: the assignment below overwrites the pointers in names, and nothing
        // could reach the held strings after that.
        ReleaseHeaderNames();
        HeaderSelection = HeaderSelectionData{};
    }
    void TearDown() override
    {
        ReleaseHeaderNames();
        DeleteFileA(SettingsFilePath);
    }

    // ASSERT_TRUE returns from the function it stands in, which must return void. A failed write
    // marks the test as failed but does not end the test that called this helper. Inside the
    // fixture the name hides the Win32 function WriteFile.
    void WriteFile(const std::string& contents) { ASSERT_TRUE(WriteWholeFile(SettingsFilePath, contents)); }
    // Gives the raw bytes, so comparisons with it also check line ends, key order and the absence
    // of extra sections.
    std::string ReadFile()
    {
        std::string contents;
        ReadWholeFile(SettingsFilePath, contents);
        return contents;
    }
    std::string Value(const char* key) { return ReadIniValue(SettingsFilePath, "main", key); }
    std::vector<std::string> LoadedNames()
    {
        std::vector<std::string> names;
        // The bound is the held count and not HeaderSelection.count, which keeps a negative n as
        // loaded: n=-1 leaves count at -1 with no names to walk.
        for (int i = 0; i < HeldHeaderNameCount(); ++i) names.push_back(HeaderSelection.names[i]);
        return names;
    }
};

TEST_F(SettingsFileTest, TheSystemRunsWithTheJapaneseCodePage)
{
    // Every Japanese text of the plug-in is code page 932; a wrong test
    // environment must fail here, loudly.
    EXPECT_EQ(GetACP(), 932u);
}

TEST_F(SettingsFileTest, NoFileGivesDefaultsAndSavingCreatesIt)
{
    LoadSettings();
    EXPECT_EQ(HeaderSelection.count, 0);
    EXPECT_FALSE(HeaderSelection.showMissing);
    SaveSettings();
    // With no [display] section and every switch off, a save writes only [main]; the whole file is
    // compared to prove it.
    EXPECT_EQ(ReadFile(), "[main]\r\nnoheader=0\r\nn=0\r\n");
}

TEST_F(SettingsFileTest, LoadsWhatTheFileSays)
{
    // The members with defaults let the cases about [main] say nothing of [display] and still
    // check that its switches load as off and 0.
    struct Case {
        const char* what;
        const char* file;
        int count;
        std::vector<std::string> names;
        bool showMissing;
        bool shortLists = false;
        int listLength = 0;
        bool sender = false;
    };
    // Name keys are two-digit indexes from 00 to n-1. With n=3 and only 00 and 02 present, the
    // list keeps its gap: "To", "", "Cc". A count of 2147483647 is cut to 32, which gives "To" and
    // 31 empty names. A negative count is not cut to 0 but holds no names.
    const Case cases[] = {
        {"a missing key gives an empty name", "[main]\r\nn=3\r\n00=To\r\n02=Cc\r\n", 3, {"To", "", "Cc"}, false},
        {"any non-zero noheader", "[main]\r\nnoheader=5\r\nn=1\r\n00=Subject\r\n", 1, {"Subject"}, true},
        {"negative count", "[main]\r\nn=-1\r\n00=To\r\n", -1, {}, false},
        {"count that is not a number", "[main]\r\nn=abc\r\n00=To\r\n", 0, {}, false},
        {"huge count stops at the limit", "[main]\r\nn=2147483647\r\n00=To\r\n", 32,
         {"To", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
          "", "", "", "", "", ""},
         false},
        {"blanks and one pair of quotes are trimmed", "[main]\r\nn=2\r\n00=  Subject  \r\n01=\"From\"\r\n", 2,
         {"Subject", "From"}, false},
        {"other sections are not read", "[other]\r\nn=1\r\n00=To\r\n", 0, {}, false},
        {"shortlists by any non-zero value, listlength as read",
         "[main]\r\nn=0\r\n[display]\r\nshortlists=2\r\nlistlength=7\r\n", 0, {}, false, true, 7},
        {"a listlength past 99 is read as it stands, even without shortlists",
         "[main]\r\nn=0\r\n[display]\r\nshortlists=0\r\nlistlength=250\r\n", 0, {}, false, false, 250},
        {"a listlength that is no number reads 0", "[display]\r\nshortlists=1\r\nlistlength=x\r\n", 0, {},
         false, true, 0},
        {"sender by any non-zero value", "[main]\r\nn=0\r\n[display]\r\nsender=3\r\n", 0, {}, false, false, 0,
         true},
        {"sender=0", "[display]\r\nsender=0\r\nshortlists=1\r\n", 0, {}, false, true, 0, false},
    };
    for (const Case& c : cases) {
        // SetUp runs once per test, not once per case, so each round clears the selection itself.
        ReleaseHeaderNames();
        HeaderSelection = HeaderSelectionData{};
        WriteFile(c.file);
        // DisplaySettings still holds the previous case's values here. The load has to put
        // defaults over them: after listlength=250, the next case expects 0 from listlength=x.
        LoadSettings();
        EXPECT_EQ(HeaderSelection.count, c.count) << c.what;
        EXPECT_EQ(LoadedNames(), c.names) << c.what;
        EXPECT_EQ(HeaderSelection.showMissing, c.showMissing) << c.what;
        EXPECT_EQ(DisplaySettings.shortLists, c.shortLists) << c.what;
        EXPECT_EQ(DisplaySettings.listLength, c.listLength) << c.what;
        EXPECT_EQ(DisplaySettings.sender, c.sender) << c.what;
    }
}

TEST_F(SettingsFileTest, SavingWritesBackWhatWasLoaded)
{
    struct Case {
        const char* what;
        const char* file;
        const char* key;
        std::string saved;
        const char* section = "main";
    };
    // A save normalises what it understands and leaves the rest. For n=40 the load keeps 32 names,
    // so n becomes 32 and key 35, past the last index 31, is not touched. A shortlists or sender
    // key that is present is rewritten as 0 or 1, even when it had no value; one that is absent is
    // added only when its switch is on.
    const Case cases[] = {
        {"noheader=5 is saved as 1", "[main]\r\nnoheader=5\r\n", "noheader", "1"},
        {"a negative count is kept", "[main]\r\nn=-7\r\n", "n", "-7"},
        {"a count past the limit is saved as the limit", "[main]\r\nn=40\r\n", "n", "32"},
        {"keys past the limit stay untouched", "[main]\r\nn=40\r\n35=Keep\r\n", "35", "Keep"},
        {"shortlists=5 is saved as 1", "[display]\r\nshortlists=5\r\n", "shortlists", "1", "display"},
        {"shortlists there with no value is saved as 0", "[display]\r\nshortlists=\r\ndecode=1\r\n", "shortlists",
         "0", "display"},
        {"shortlists absent and off stays absent", "[display]\r\ndecode=1\r\n", "shortlists", "<absent>",
         "display"},
        // It loaded as 0: a save that wrote it would change it.
        {"a listlength that is no number stays as written", "[display]\r\nshortlists=1\r\nlistlength=x\r\n",
         "listlength", "x", "display"},
        {"sender=2 is saved as 1", "[display]\r\nsender=2\r\n", "sender", "1", "display"},
        {"sender there with no value is saved as 0", "[display]\r\nsender=\r\nunfold=1\r\n", "sender", "0",
         "display"},
        {"sender absent and off stays absent", "[display]\r\nshortlists=1\r\n", "sender", "<absent>", "display"},
    };
    for (const Case& c : cases) {
        ReleaseHeaderNames();
        HeaderSelection = HeaderSelectionData{};
        WriteFile(c.file);
        LoadSettings();
        SaveSettings();
        EXPECT_EQ(ReadIniValue(SettingsFilePath, c.section, c.key), c.saved) << c.what;
    }
}

// The [display] switches as they stand in memory when the settings are saved
// (the dialog or a menu may have changed them since the load) are what the
// next start loads.
TEST_F(SettingsFileTest, TheDisplaySwitchesAreSavedAsTheyStandAndLoadAgain)
{
    // This is already in the form a save produces, so the expected files differ from it only by
    // their [display] section.
    const std::string main = "[main]\r\nnoheader=0\r\nn=1\r\n00=Subject\r\n";
    struct Case {
        const char* what;
        std::string file;
        // Filled by position: decode, unfold, ignoreCase, localDate, shortLists, listLength, the
        // count's language, sender. Switches left out of the braces are off.
        DisplayOptions inMemory;
        std::string saved;
    };
    // Keys already in the section keep their place and new ones follow at its end. So sender=1,
    // localdate=1 becomes sender=0, localdate=0, then decode, unfold and ignorecase. Those three
    // are written together as soon as the section exists or a switch is on. The list length in
    // memory is never written: 40 in memory leaves listlength=12 in the file.
    const Case cases[] = {
        {"a section of ones, every switch turned off",
         main + "[display]\r\ndecode=1\r\nunfold=1\r\nignorecase=1\r\n", {false, false, false, false},
         main + "[display]\r\ndecode=0\r\nunfold=0\r\nignorecase=0\r\n"},
        {"no section, one switch turned on", main, {false, false, true, false},
         main + "[display]\r\ndecode=0\r\nunfold=0\r\nignorecase=1\r\n"},
        {"no section, every switch off: the file as it was", main, {false, false, false, false}, main},
        {"no section, shortlists turned on: no listlength written", main, {false, false, false, false, true, 5},
         main + "[display]\r\ndecode=0\r\nunfold=0\r\nignorecase=0\r\nshortlists=1\r\n"},
        {"shortlists turned off beside a listlength written by hand",
         main + "[display]\r\nshortlists=1\r\nlistlength=12\r\n", {false, false, false, false, false, 40},
         main + "[display]\r\nshortlists=0\r\nlistlength=12\r\ndecode=0\r\nunfold=0\r\nignorecase=0\r\n"},
        // After shortlists, its list length and the count's language.
        {"no section, sender turned on", main, {false, false, false, false, false, 0, false, true},
         main + "[display]\r\ndecode=0\r\nunfold=0\r\nignorecase=0\r\nsender=1\r\n"},
        {"sender turned off, the other keys of the section written",
         main + "[display]\r\nsender=1\r\nlocaldate=1\r\n", {true, false, false, false, false, 0, false, false},
         main + "[display]\r\nsender=0\r\nlocaldate=0\r\ndecode=1\r\nunfold=0\r\nignorecase=0\r\n"},
    };
    // Leaves out listLength, because it does not survive the round trip: with 40 in memory and 12
    // in the file, the reload gives 12. Comparing text also makes a failure name the switch that
    // differs.
    const auto shown = [](const DisplayOptions& d) {
        return std::string("decode=") + (d.decode ? "1" : "0") + " unfold=" + (d.unfold ? "1" : "0") +
               " ignorecase=" + (d.ignoreCase ? "1" : "0") + " localdate=" + (d.localDate ? "1" : "0") +
               " shortlists=" + (d.shortLists ? "1" : "0") + " sender=" + (d.sender ? "1" : "0");
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReleaseHeaderNames();
        HeaderSelection = HeaderSelectionData{};
        WriteFile(c.file);
        LoadSettings();
        // Must come after LoadSettings, which sets DisplaySettings from the file and would undo
        // it.
        DisplaySettings = c.inMemory;
        SaveSettings();
        EXPECT_EQ(ReadFile(), c.saved);

        ReleaseHeaderNames();
        HeaderSelection = HeaderSelectionData{};
        // The opposite in memory: only the file can give the expected switches.
        DisplaySettings = DisplayOptions{!c.inMemory.decode, !c.inMemory.unfold, !c.inMemory.ignoreCase,
                                         !c.inMemory.localDate, !c.inMemory.shortLists, 0,
                                         false, !c.inMemory.sender};
        LoadSettings();
        EXPECT_EQ(shown(DisplaySettings), shown(c.inMemory));
    }
}

TEST_F(SettingsFileTest, AShrunkListLeavesTheOldKeysInTheFile)
{
    WriteFile("[main]\r\nn=5\r\n00=A\r\n01=B\r\n02=C\r\n03=D\r\n04=E\r\n");
    LoadSettings();
    // The five loaded names are released before their slots are filled by hand; otherwise the new
    // pointers would replace ones still held.
    ReleaseHeaderNames();
    HeaderSelection.names[0] = CopyHeaderName("From");
    HeaderSelection.names[1] = CopyHeaderName("To");
    HeaderSelection.count = 2;
    SaveSettings();
    EXPECT_EQ(Value("n"), "2");
    EXPECT_EQ(Value("00"), "From");
    EXPECT_EQ(Value("01"), "To");
    // Only n and the keys below it are written, so 02 to 04 keep their old values.
    EXPECT_EQ(Value("02"), "C");
    EXPECT_EQ(Value("04"), "E");

    ReleaseHeaderNames();
    HeaderSelection = HeaderSelectionData{};
    LoadSettings();
    // The leftover keys do no harm, because the load stops at n=2 and never reaches 02.
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"From", "To"}));
}

TEST_F(SettingsFileTest, LongNamesAreReadUpTo2046Characters)
{
    // One name exactly at the limit must load whole; the other, of 3000 characters, must lose its
    // last 954 and still count as a name.
    const std::string fits(2046, 'a');
    const std::string tooLong(3000, 'b');
    WriteFile("[main]\r\nn=2\r\n00=" + fits + "\r\n01=" + tooLong + "\r\n");
    LoadSettings();
    // An assertion and not an expectation, since the next lines read both entries and need them to
    // be held.
    ASSERT_EQ(HeaderSelection.count, 2);
    EXPECT_EQ(HeaderSelection.names[0], fits);
    EXPECT_EQ(HeaderSelection.names[1], tooLong.substr(0, 2046));
}

TEST_F(SettingsFileTest, AnEmptyPathNeitherReadsNorWrites)
{
    WriteFile("[main]\r\nnoheader=1\r\nn=1\r\n00=To\r\n");
    // The path is kept because the global is about to be emptied. It must be back before Value
    // reads the file and before TearDown deletes it.
    const std::string realPath = SettingsFilePath;
    SettingsFilePath[0] = '\0';
    LoadSettings();
    // The real file says n=1, so a count of 0 shows that nothing was read.
    EXPECT_EQ(HeaderSelection.count, 0);
    EXPECT_FALSE(HeaderSelection.showMissing);
    HeaderSelection.names[0] = CopyHeaderName("Subject");
    HeaderSelection.count = 1;
    SaveSettings();
    std::snprintf(SettingsFilePath, sizeof SettingsFilePath, "%s", realPath.c_str());
    EXPECT_EQ(Value("00"), "To");
    // An empty name would have sent the profile functions to win.ini.
    char windowsFolder[MAX_PATH];
    GetWindowsDirectoryA(windowsFolder, sizeof windowsFolder);
    char stray[16];
    // A file name without a path is looked up in the Windows folder. The default is an empty
    // string, so anything else in stray would be a name that the save had put there.
    GetPrivateProfileStringA("main", "00", "", stray, sizeof stray, "win.ini");
    EXPECT_STREQ(stray, "");
}

TEST_F(SettingsFileTest, HostileFilesLoadWithinTheLimits)
{
    std::string binary;
    // The pattern is the same on every run. As 131 is odd, any 256 bytes in a row hold each byte
    // value once, including zero, line ends and brackets.
    for (int i = 0; i < 5000; ++i) binary += static_cast<char>((i * 131 + 7) % 256);
    // The explicit length keeps the zero byte inside the string, which would otherwise end there.
    // The literal is split after \0 so that the 5 is not taken as part of the octal escape.
    const std::string cases[] = {
        binary,
        "[main]\r\nn=32\r\n" + std::string(100000, 'x'),
        std::string("[main]\r\nn=\0" "5\r\n00=To\r\n", 20),
        "[main]\r\nn=0x7fffffff\r\n",
    };
    for (const std::string& contents : cases) {
        ReleaseHeaderNames();
        HeaderSelection = HeaderSelectionData{};
        WriteFile(contents);
        LoadSettings();
        // Only the limits are checked, not the values, since what such input loads as is not the
        // point here.
        EXPECT_LE(HeaderSelection.count, kMaxHeaderNames);
        for (int i = 0; i < HeldHeaderNameCount(); ++i) EXPECT_LE(std::strlen(HeaderSelection.names[i]), 2046u);
    }
}

TEST_F(SettingsFileTest, AFolderInPlaceOfTheFileIsLeftAlone)
{
    ASSERT_TRUE(CreateDirectoryA(SettingsFilePath, nullptr));
    LoadSettings();
    EXPECT_EQ(HeaderSelection.count, 0);
    HeaderSelection.names[0] = CopyHeaderName("Subject");
    HeaderSelection.count = 1;
    SaveSettings();
    const DWORD attributes = GetFileAttributesA(SettingsFilePath);
    // INVALID_FILE_ATTRIBUTES has every bit set, so the directory test below would pass for a
    // missing path too. This check rules that out.
    EXPECT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(attributes & FILE_ATTRIBUTE_DIRECTORY);
    // TearDown calls DeleteFileA, which does not remove folders.
    RemoveDirectoryA(SettingsFilePath);
}

TEST_F(SettingsFileTest, AReadOnlyFileIsNotChangedBySaving)
{
    const std::string original = "[main]\r\nnoheader=0\r\nn=1\r\n00=To\r\n";
    WriteFile(original);
    ASSERT_TRUE(SetFileAttributesA(SettingsFilePath, FILE_ATTRIBUTE_READONLY));
    // The superuser may write every file: the test is not registered for
    // root, where read_only_settings covers a file that nothing may write.
    HANDLE probe = CreateFileA(SettingsFilePath, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    // The attribute alone does not prove that writing is refused, so the test tries to open the
    // file for writing first.
    if (probe != INVALID_HANDLE_VALUE) {
        CloseHandle(probe);
        // FAIL returns at once, and TearDown cannot delete a file that is still read-only, so the
        // attribute is cleared before it.
        SetFileAttributesA(SettingsFilePath, FILE_ATTRIBUTE_NORMAL);
        FAIL() << "the system lets this user write a read-only file";
    }
    LoadSettings();
    // The file holds noheader=0, so a save that got through would show as noheader=1.
    HeaderSelection.showMissing = true;
    SaveSettings();
    EXPECT_EQ(ReadFile(), original);
    SetFileAttributesA(SettingsFilePath, FILE_ATTRIBUTE_NORMAL);
}

// A settings file (or a folder with none) that nothing may write, not even the
// superuser: read_only_settings_test.sh makes it immutable on the Linux side
// and names it in VARNOOK_IMMUTABLE_SETTINGS, with the selection it holds in
// VARNOOK_IMMUTABLE_NAMES (comma-separated) and VARNOOK_IMMUTABLE_SHOW_MISSING.
// A client's next start is a new process, so the wrapper runs the save and the
// reload as two runs of this program.
class ImmutableSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* path = std::getenv("VARNOOK_IMMUTABLE_SETTINGS");
        // A fatal failure in SetUp keeps the test body from running, so a run without the wrapper
        // fails instead of passing unnoticed.
        if (path == nullptr) FAIL() << "runs only through read_only_settings_test.sh, which makes the file immutable";
        std::snprintf(SettingsFilePath, sizeof SettingsFilePath, "%s", path);
        folder = path;
        // Cuts the path at its last backslash, so Z:\dir\a.ini gives Z:\dir. The path must contain
        // one: without it find_last_of returns npos and erase throws.
        folder.erase(folder.find_last_of('\\'));
        ReleaseHeaderNames();
        HeaderSelection = HeaderSelectionData{};
    }
    // Unlike the other fixture, this one leaves the file in place: it belongs to the wrapper and
    // the second run still needs it.
    void TearDown() override { ReleaseHeaderNames(); }

    // The folder's entries and every file's bytes.
    std::string FolderContents()
    {
        std::string listing;
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) return "<no folder>";
        do {
            listing += std::string(found.cFileName) + "\n";
            // In a do-while loop, continue goes to the condition, so FindNextFileA still advances.
            // Folders, "." and ".." among them, are listed by name only.
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
            std::string contents;
            ReadWholeFile(folder + "\\" + found.cFileName, contents);
            listing += contents;
        } while (FindNextFileA(search, &found));
        FindClose(search);
        return listing;
    }
    std::vector<std::string> HeldNames()
    {
        std::vector<std::string> names;
        for (int i = 0; i < HeldHeaderNameCount(); ++i) names.push_back(HeaderSelection.names[i]);
        return names;
    }
    static std::vector<std::string> ExpectedNames()
    {
        std::vector<std::string> names;
        const char* list = std::getenv("VARNOOK_IMMUTABLE_NAMES");
        std::string rest = list != nullptr ? list : "";
        // "To,Cc" gives "To" and then "Cc": the last piece has no comma, so substr takes all of it
        // and rest becomes empty. An unset or empty variable means no names, and a comma at the
        // very end adds no empty name.
        while (!rest.empty()) {
            const std::size_t comma = rest.find(',');
            names.push_back(rest.substr(0, comma));
            rest = comma == std::string::npos ? "" : rest.substr(comma + 1);
        }
        return names;
    }
    static bool ExpectedShowMissing()
    {
        const char* flag = std::getenv("VARNOOK_IMMUTABLE_SHOW_MISSING");
        return flag != nullptr && flag[0] == '1';
    }

    std::string folder;
};

TEST_F(ImmutableSettingsTest, SavingFailsSilentlyAndTouchesNothing)
{
    // Taken before the first load, so a change made by loading would show as well.
    const std::string before = FolderContents();
    LoadSettings();
    EXPECT_EQ(HeldNames(), ExpectedNames());
    ReleaseHeaderNames();
    HeaderSelection.names[0] = CopyHeaderName("X-Mailer");
    HeaderSelection.count = 1;
    // The opposite of what the file holds, so the selection to be saved differs from the file
    // whichever value the wrapper passes.
    HeaderSelection.showMissing = !ExpectedShowMissing();
    SaveSettings();
    // A second save checks that the first failure leaves nothing behind that lets a later one
    // through.
    SaveSettings();
    // The listing covers the whole folder, so a new file left beside the settings would be noticed
    // too.
    EXPECT_EQ(FolderContents(), before);
    // The selection in memory is what the user chose; only the file stays.
    EXPECT_EQ(HeldNames(), std::vector<std::string>{"X-Mailer"});
}

TEST_F(ImmutableSettingsTest, TheNextStartLoadsWhatTheFileHeld)
{
    // SetUp has just emptied the selection, so the expected names can come only from the file.
    LoadSettings();
    EXPECT_EQ(HeldNames(), ExpectedNames());
    EXPECT_EQ(HeaderSelection.showMissing, ExpectedShowMissing());
}

}  // namespace
