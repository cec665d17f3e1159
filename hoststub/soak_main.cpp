// soak_main.cpp -- varnook-soak.exe: drives the real Varnook.dll through the client's lifecycle many times
// and shows, with figures, that nothing it holds grows.
//
// Usage: varnook-soak.exe [--rounds N] [--cycles C] [--dialog-every K] [--samples DIR]
//                         [--heap-tolerance BYTES] [--private-tolerance BYTES]
// Each cycle loads a private copy of the plug-in, starts it, runs N rounds and
// ends with BKC_OnExit (a dialog left open with unconfirmed edits) and the
// unload. A round opens a mail (rotating through varied headers, the *.eml of
// DIR among them), a reply (mode 5) and a forward (mode 6) of it, one with an
// X-Becky-Sign source; every K-th round also opens the settings dialog, edits
// it with Add, Up, Down and Delete and confirms it with OK (every tenth
// opening: the close box instead).
// Exit status: 0 every check held, 1 a check failed, 2 the set-up failed, 3
// the plug-in handed over a text that breaks the client's rule (the stand-in
// ends the run at once, host_stub.h).
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "hoststub/host_stub.h"
#include "hoststub/plugin_heap.h"
#include "hoststub/process_memory.h"
#include "settings/resource.h"

extern "C" __stdcall void BKA_Free(void* block) noexcept;

namespace {

struct Options {
    int rounds = 300;
    int cycles = 3;
    int dialogEvery = 3;
    std::string samples;
    long heapTolerance = 0;
    long privateTolerance = 0;
};

struct Mail {
    std::string name;
    std::string header;
};

// The selection the dialog switches between: the same names in two orders,
// with and without showMissing (bit 0 of the state: order, bit 1: the flag).
const char* const kNames[2][4] = {{"Subject", "From", "Received", "X-Mailer"},
                                  {"From", "Subject", "Received", "X-Mailer"}};
constexpr int kStates = 4;
// What each reply quotes below the viewer block, and what is left of it when
// the source's X-Becky-Sign count cuts off the last two lines.
constexpr char kBody[] = "Hi,\r\nthe text.\r\n-- \r\nBob\r\n";
constexpr char kBodyQuotedCut[] = "> Hi,\r\n> the text.\r\n";
constexpr char kBodyQuoted[] = "> Hi,\r\n> the text.\r\n> -- \r\n> Bob\r\n";
constexpr char kAttribution[] = "Bob wrote:\r\n";
// Room reserved up front for each expected text, so that recording one later
// does not change the heap being measured.
constexpr std::size_t kExpectedRoom = 32 * 1024;
// The plug-in keeps the blocks it showed: the 16 newest (a block shown again
// moves to the front), 1 MiB in all, none whose first line is empty.
constexpr int kRememberedBlocks = 16;
constexpr std::size_t kRememberedBytes = 1024 * 1024;

int failures = 0;

void Fail(const std::string& what)
{
    if (++failures <= 20) std::printf("FAILED: %s\n", what.c_str());
}

void Check(bool holds, const std::string& what)
{
    if (!holds) Fail(what);
}

// The header of a stored mail, as the client hands it out: the lines up to the
// first empty one, CRLF between them.
std::string HeaderOfMail(const std::string& mail)
{
    std::string header;
    for (std::size_t i = 0; i < mail.size(); ++i) {
        if (mail[i] == '\r') continue;
        if (mail[i] == '\n') {
            if (header.size() >= 2 && header.compare(header.size() - 2, 2, "\r\n") == 0) break;
            header += "\r\n";
            continue;
        }
        header += mail[i];
    }
    return header;
}

std::vector<Mail> BuiltInMails()
{
    std::vector<Mail> mails;
    mails.push_back({"plain", "From: Alice <alice@example.org>\r\nTo: bob@example.net\r\nSubject: Lunch\r\n"
                              "X-Mailer: Becky! ver. 2.75.03\r\nDate: Tue, 22 Dec 2026 05:00:00 +0900\r\n"});
    std::string many = "Subject: eighty relays\r\n";
    for (int i = 0; i < 80; ++i) many += "Received: from relay" + std::to_string(i) + ".example.net by mx\r\n";
    many += "From: far@example.com\r\n";
    mails.push_back({"82 lines", many});
    mails.push_back({"folded", "Subject: a long subject\r\n\tfolded once\r\n  and twice\r\nFrom: Carol\r\n"
                               " <carol@example.com>\r\nReceived: from a\r\n\tby b\r\n"});
    mails.push_back({"missing fields", "Date: Mon, 21 Dec 2026 10:00:00 +0000\r\nMessage-ID: <1@example.com>\r\n"});
    // Shift_JIS and raw 8-bit bytes in the values.
    mails.push_back({"8-bit", "Subject: \x82\xb1\x82\xf1\x82\xc9\x82\xbf\x82\xcd\r\nFrom: \x93\xfa\x96\x7b <n@example.jp>\r\n"
                              "X-Mailer: \xff\xfe\x80\r\n"});
    mails.push_back({"no header", ""});
    return mails;
}

std::vector<Mail> SampleMails(const std::string& folder)
{
    std::vector<Mail> mails;
    if (folder.empty()) return mails;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*.eml").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return mails;
    do {
        std::string contents;
        if (ReadWholeFile(folder + "\\" + found.cFileName, contents))
            mails.push_back({found.cFileName, HeaderOfMail(contents)});
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return mails;
}

BOOL CALLBACK CollectDialog(HWND window, LPARAM data)
{
    char className[32] = "";
    GetClassNameA(window, className, sizeof className);
    if (lstrcmpA(className, "#32770") == 0) reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
    return TRUE;
}

std::vector<HWND> OpenDialogs()
{
    std::vector<HWND> found;
    EnumThreadWindows(GetCurrentThreadId(), CollectDialog, reinterpret_cast<LPARAM>(&found));
    return found;
}

BOOL CALLBACK CountWindow(HWND, LPARAM data)
{
    ++*reinterpret_cast<int*>(data);
    return TRUE;
}

int ThreadWindowCount()
{
    int count = 0;
    EnumThreadWindows(GetCurrentThreadId(), CountWindow, reinterpret_cast<LPARAM>(&count));
    return count;
}

std::string QuoteLines(const std::string& text)
{
    std::string quoted;
    std::size_t position = 0;
    while (position < text.size()) {
        std::size_t end = text.find("\r\n", position);
        end = end == std::string::npos ? text.size() : end + 2;
        quoted += "> " + text.substr(position, end - position);
        position = end;
    }
    return quoted;
}

int CountLines(const std::string& text)
{
    int lines = 0;
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++lines;
    return lines;
}

// Frees every block the plug-in left with the host, as the client frees what
// it was handed, and says how many there were.
int ReturnHostBlocks()
{
    std::vector<void*> blocks;
    for (const auto& block : HostStub.liveBlocks) blocks.push_back(block.first);
    for (void* block : blocks) BKA_Free(block);
    return static_cast<int>(blocks.size());
}

struct Soak {
    Options options;
    std::vector<Mail> mails;
    HWND owner = nullptr;
    PrivatePlugin plugin{"soak"};
    int state = 0;
    // expected[(state * mails + mail)]: the viewer block seen first for that input.
    std::vector<std::string> expected;
    std::vector<bool> seen;
    long mailsOpened = 0, compositions = 0, handedOver = 0, notReturned = 0;
    long dialogs = 0, closeBoxes = 0, windowsLeft = 0, userObjectChanges = 0, iniMismatches = 0;
    // Blocks the plug-in holds (PluginHeapBlocks) after every round beside
    // the copies of the blocks it showed, the fewest and the most, and after
    // every unload, the most.
    int fewestHeld = 1 << 30, mostHeld = -1, mostAfterUnload = 0;
    // What the plug-in should keep of the blocks it showed, newest first,
    // each string's room reserved up front; and the rounds after which the
    // bytes it holds beside them differed from the first round's.
    std::string remembered[kRememberedBlocks];
    int rememberedCount = 0;
    int mostRemembered = 0;
    long heldBesideFirst = -1;
    long heldBytesChanges = 0;

    long RememberedBytes() const
    {
        long bytes = 0;
        for (int i = 0; i < rememberedCount; ++i) bytes += static_cast<long>(remembered[i].size());
        return bytes;
    }

    void Remember(const std::string& block)
    {
        if (block.size() > kRememberedBytes || block.compare(0, 2, "\r\n") == 0) return;
        int at = 0;
        while (at < rememberedCount && remembered[at] != block) ++at;
        if (at == rememberedCount) {
            if (rememberedCount == kRememberedBlocks) --rememberedCount;
            while (rememberedCount > 0 && RememberedBytes() + static_cast<long>(block.size()) > static_cast<long>(kRememberedBytes))
                --rememberedCount;
            at = rememberedCount++;
            remembered[at].assign(block);
        }
        // Swapping keeps every string's room where it was.
        for (; at > 0; --at) remembered[at].swap(remembered[at - 1]);
    }

    // The CRT heap without the copies of the shown blocks the plug-in keeps:
    // they change with the blocks shown last, within their bounds.
    HeapFigures HeapBesideRemembered() const
    {
        HeapFigures heap = WalkCrtHeap();
        heap.bytes -= RememberedBytes();
        heap.blocks -= rememberedCount;
        return heap;
    }

    // After a round: the plug-in holds its four names and the copies of the
    // blocks it showed, as many as kept and as large, and nothing more.
    void CheckHeld()
    {
        mostRemembered = std::max(mostRemembered, rememberedCount);
        const int beside = PluginHeapBlocks() - rememberedCount;
        fewestHeld = std::min(fewestHeld, beside);
        mostHeld = std::max(mostHeld, beside);
        const long bytes = PluginHeapBytes() - RememberedBytes();
        if (heldBesideFirst < 0) heldBesideFirst = bytes;
        if (bytes != heldBesideFirst) ++heldBytesChanges;
    }

    std::string Ini() { return plugin.IniFile(); }
    std::string IniValue(const char* key) { return plugin.IniValue("main", key); }

    void CheckIniHoldsState(const std::string& when)
    {
        bool holds = IniValue("noheader") == ((state & 2) ? "1" : "0") && IniValue("n") == "4";
        for (int i = 0; i < 4; ++i) {
            char key[8];
            std::snprintf(key, sizeof key, "%02d", i);
            holds = holds && IniValue(key) == kNames[state & 1][i];
        }
        if (!holds) {
            ++iniMismatches;
            Fail("the settings file does not hold the confirmed selection " + when);
        }
    }

    void OpenMail(int round)
    {
        const int index = round % static_cast<int>(mails.size());
        const Mail& mail = mails[static_cast<std::size_t>(index)];
        HostStub.currentMail = "mail-" + std::to_string(index);
        HostStub.header = mail.header;
        HostStub.viewerText = kBody;
        HostStub.viewerMimeType = "text/plain";
        plugin.BKC_OnOpenMail(HostStub.currentMail.c_str());
        ++mailsOpened;
        Check(HostStub.setTextCalls == 1 && HostStub.lastSetTextMode == -2, "one viewer block for " + mail.name);
        Check(HostStub.lastSetTextWasHostBlock, "the viewer block is a host block, " + mail.name);
        const int blocks = ReturnHostBlocks();
        handedOver += HostStub.setTextCalls;
        if (blocks != HostStub.setTextCalls) {
            notReturned += blocks - HostStub.setTextCalls;
            Fail("host blocks left after the viewer callback: " + std::to_string(blocks));
        }
        const std::size_t slot = static_cast<std::size_t>(state) * mails.size() + static_cast<std::size_t>(index);
        if (!seen[slot]) {
            expected[slot].assign(HostStub.viewerBlock);
            seen[slot] = true;
        }
        Check(HostStub.viewerBlock == expected[slot], "the viewer block of " + mail.name + " is as the first time");
        const std::string block = HostStub.viewerBlock;
        Remember(block);
        HostStub.setTextCalls = 0;

        // A reply with an X-Becky-Sign source that cuts the last two lines,
        // and a forward without one; in the next round the other way round.
        const std::string quoted = kAttribution + QuoteLines(block + kBody);
        const std::string sign = "X-Becky-Sign: " + std::to_string(CountLines(quoted) - 2) + ", 0\r\n";
        for (int mode : {5, 6}) {
            const bool signed_ = (mode == 5) == (round % 2 == 0);
            const std::string source = "From: Bob\r\n" + (signed_ ? sign : std::string()) + "\r\nbody\r\n";
            HWND window = CreateCompositionWindow(quoted, "text/plain", source);
            if (window == nullptr) {
                Fail("no composition window");
                continue;
            }
            plugin.BKC_OnOpenCompose(window, mode);
            ++compositions;
            // The block's quoted copy goes, its closing line with it; an
            // empty block (its closing line alone) is nothing to recognise
            // and stays.
            const std::string left = kAttribution + std::string(block == "\r\n" ? "> \r\n" : "") +
                                     (signed_ ? kBodyQuotedCut : kBodyQuoted);
            Check(HostStub.compSetTextCalls == 1 && HostStub.lastCompSetText == left,
                  "the " + std::string(mode == 5 ? "reply" : "forward") + " of " + mail.name + " is cleaned");
            Check(HostStub.lastCompSetTextWasHostBlock, "the composition text is a host block");
            const CompositionWindow* record = FindComposition(window);
            Check(record != nullptr && record->editorKeys.size() == 2, "the editor is nudged once");
            const int blocks = ReturnHostBlocks();
            handedOver += HostStub.compSetTextCalls;
            if (blocks != HostStub.compSetTextCalls) {
                notReturned += blocks - HostStub.compSetTextCalls;
                Fail("host blocks left after the composition callback: " + std::to_string(blocks));
            }
            HostStub.compSetTextCalls = 0;
            DestroyWindow(window);
            HostStub.compositions.erase(window);
        }
    }

    std::vector<std::string> ListItems(HWND dialog)
    {
        std::vector<std::string> items;
        const int count = static_cast<int>(SendDlgItemMessageA(dialog, IDC_NAME_LIST, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            char item[256] = "";
            SendDlgItemMessageA(dialog, IDC_NAME_LIST, LB_GETTEXT, i, reinterpret_cast<LPARAM>(item));
            items.push_back(item);
        }
        return items;
    }

    void Click(HWND dialog, int id)
    {
        PressDialogButton(dialog, id);
        PumpMessages(dialog);
    }

    // Opens the dialog and edits it: X-Soak added, moved up and down and
    // deleted again, the first two names swapped, the flag toggled on every
    // other opening. Returns the dialog, or null.
    HWND OpenAndEditDialog(bool toggle)
    {
        plugin.BKC_OnPlugInSetup(owner);
        PumpMessages();
        const std::vector<HWND> open = OpenDialogs();
        if (open.size() != 1) {
            Fail("the setup request opened " + std::to_string(open.size()) + " dialogs");
            return nullptr;
        }
        HWND dialog = open[0];
        ++dialogs;
        const std::vector<std::string> before(kNames[state & 1], kNames[state & 1] + 4);
        Check(ListItems(dialog) == before, "the dialog lists the selection");
        SetDlgItemTextA(dialog, IDC_FIELD_COMBO, "X-Soak");
        Click(dialog, IDC_ADD);
        SendDlgItemMessageA(dialog, IDC_NAME_LIST, LB_SETCURSEL, 4, 0);
        Click(dialog, IDC_UP);
        Check(ListItems(dialog).at(3) == "X-Soak", "Up moves the added name");
        Click(dialog, IDC_DOWN);
        Click(dialog, IDC_DELETE);
        SendDlgItemMessageA(dialog, IDC_NAME_LIST, LB_SETCURSEL, 1, 0);
        Click(dialog, IDC_UP);
        const std::vector<std::string> after(kNames[(state & 1) ^ 1], kNames[(state & 1) ^ 1] + 4);
        Check(ListItems(dialog) == after, "Add, Up, Down, Delete and Up leave the other order");
        if (toggle) Click(dialog, IDC_SHOW_MISSING);
        return dialog;
    }

    void CheckDialogGone(HWND dialog, DWORD userObjectsBefore)
    {
        if (IsWindow(dialog) || !OpenDialogs().empty()) {
            ++windowsLeft;
            Fail("a dialog window is left after closing");
        }
        if (GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS) != userObjectsBefore) ++userObjectChanges;
    }

    void RunDialog()
    {
        const DWORD userObjectsBefore = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
        const bool closeBox = dialogs % 10 == 9;
        const bool toggle = dialogs % 2 == 0;
        const std::string iniBefore = Ini();
        HWND dialog = OpenAndEditDialog(toggle);
        if (dialog == nullptr) return;
        if (closeBox) {
            SendMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
            PumpMessages(dialog);
            ++closeBoxes;
            Check(Ini() == iniBefore, "the close box leaves the settings file alone");
        } else {
            Click(dialog, IDOK);
            state ^= toggle ? 3 : 1;
            CheckIniHoldsState("after OK");
        }
        CheckDialogGone(dialog, userObjectsBefore);
    }

    // The client state goes back to its defaults after every round, so that
    // its share of the heap is the same at every measuring point.
    void ResetRound()
    {
        ReturnHostBlocks();
        ResetHostStub();
        // Assigning fresh strings would keep their old buffers; a new state
        // releases them.
        HostStub.~HostStubState();
        new (&HostStub) HostStubState();
        PumpMessages();
    }

    // The first start writes the settings file; later ones read what the
    // cycle before left.
    bool Start(const std::string& ini)
    {
        if (plugin.Load(ini) != 1) return false;
        Check(WatchPluginHeap(plugin.module) > 0, "the plug-in's allocator imports are watched");
        plugin.BKC_OnStart();
        return true;
    }

    void Exit()
    {
        // A dialog left open with unconfirmed edits: the exit drops them.
        const DWORD userObjectsBefore = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
        HWND dialog = OpenAndEditDialog(true);
        plugin.BKC_OnExit();
        if (dialog != nullptr) CheckDialogGone(dialog, userObjectsBefore);
        CheckIniHoldsState("after the exit");
        plugin.Unload();
        rememberedCount = 0;
        ResetRound();
    }
};

void PrintHeap(const char* when, const HeapFigures& heap, long privateBytes, long privateUsage)
{
    // The client's share of the CRT heap is the same at every point where
    // the figures are taken, so any change there is the plug-in's.
    Check(heap.ok, "_heapwalk reaches the heap's end");
    std::printf("  %-34s CRT heap %9ld B in %6ld blocks; private %9ld B (VirtualQuery), %9ld B (PrivateUsage)\n",
                when, heap.bytes, heap.blocks, privateBytes, privateUsage);
}

bool ParseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const char* value = argv[i + 1];
        if (name == "--rounds") options.rounds = std::atoi(value);
        else if (name == "--cycles") options.cycles = std::atoi(value);
        else if (name == "--dialog-every") options.dialogEvery = std::atoi(value);
        else if (name == "--samples") options.samples = value;
        else if (name == "--heap-tolerance") options.heapTolerance = std::atol(value);
        else if (name == "--private-tolerance") options.privateTolerance = std::atol(value);
        else return false;
    }
    return argc % 2 == 1 && options.rounds > 0 && options.cycles > 0 && options.dialogEvery > 0;
}

}  // namespace

int main(int argc, char** argv)
{
    Soak soak;
    if (!ParseOptions(argc, argv, soak.options)) {
        std::fprintf(stderr, "usage: varnook-soak.exe [--rounds N] [--cycles C] [--dialog-every K] [--samples DIR]"
                             " [--heap-tolerance BYTES] [--private-tolerance BYTES]\n");
        return 2;
    }
    const Options& options = soak.options;
    soak.mails = BuiltInMails();
    const std::vector<Mail> samples = SampleMails(options.samples);
    if (!options.samples.empty() && samples.empty()) {
        std::fprintf(stderr, "no *.eml in %s\n", options.samples.c_str());
        return 2;
    }
    soak.mails.insert(soak.mails.end(), samples.begin(), samples.end());
    soak.expected.resize(soak.mails.size() * kStates);
    for (std::string& text : soak.expected) text.reserve(kExpectedRoom);
    for (std::string& block : soak.remembered) block.reserve(kExpectedRoom);
    soak.seen.assign(soak.expected.size(), false);

    std::string ini = "[main]\r\nnoheader=0\r\nn=4\r\n";
    for (int i = 0; i < 4; ++i) ini += "0" + std::to_string(i) + "=" + kNames[0][i] + "\r\n";
    soak.owner = CreateWindowExA(0, "STATIC", "host", WS_OVERLAPPEDWINDOW, 100, 80, 600, 500, nullptr, nullptr,
                                 nullptr, nullptr);
    if (soak.owner == nullptr) return 2;

    std::printf("soak: %d cycles of %d rounds, %zu mails (%zu samples), dialog every %d rounds\n", options.cycles,
                options.rounds, soak.mails.size(), soak.mails.size() - BuiltInMails().size(), options.dialogEvery);
    std::fflush(stdout);
    const DWORD userObjectsAtStart = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
    const int windowsAtStart = ThreadWindowCount();
    HeapFigures firstRound, lastRound, firstUnload, lastUnload;
    long privateWarm = 0, privateLast = 0, usageWarm = 0, usageLast = 0;
    // Private bytes are taken once every mail has been shown twice and a
    // dialog opened: the system's own heaps grow to their working size first.
    const int warmRound = std::min(options.rounds - 1,
                                   std::max(2 * static_cast<int>(soak.mails.size()), options.dialogEvery));
    const DWORD startTime = GetTickCount();
    for (int cycle = 0; cycle < options.cycles; ++cycle) {
        if (!soak.Start(cycle == 0 ? ini : "")) {
            std::printf("FAILED: the plug-in did not load\n");
            return 1;
        }
        for (int round = 0; round < options.rounds; ++round) {
            soak.OpenMail(round);
            if (round % options.dialogEvery == options.dialogEvery - 1) soak.RunDialog();
            soak.ResetRound();
            soak.CheckHeld();
            const bool first = cycle == 0 && round == 0;
            const bool warm = cycle == 0 && round == warmRound;
            const bool last = cycle == options.cycles - 1 && round == options.rounds - 1;
            if (first) {
                // The first round has made every lasting allocation of the
                // plug-in and the client; the expected texts were reserved.
                firstRound = soak.HeapBesideRemembered();
                PrintHeap("after the first round:", firstRound, CommittedPrivateBytes(), ProcessPrivateUsage());
            }
            if (warm) {
                privateWarm = CommittedPrivateBytes();
                usageWarm = ProcessPrivateUsage();
                const std::string when = "after round " + std::to_string(round + 1) + ":";
                PrintHeap(when.c_str(), soak.HeapBesideRemembered(), privateWarm, usageWarm);
            }
            if (last) {
                lastRound = soak.HeapBesideRemembered();
                privateLast = CommittedPrivateBytes();
                usageLast = ProcessPrivateUsage();
                PrintHeap("after the last round:", lastRound, privateLast, usageLast);
            }
        }
        soak.Exit();
        soak.mostAfterUnload = std::max(soak.mostAfterUnload, PluginHeapBlocks());
        const HeapFigures heap = WalkCrtHeap();
        (cycle == 0 ? firstUnload : lastUnload) = heap;
        const std::string when = "after unload " + std::to_string(cycle + 1) + " (" +
                                 std::to_string((GetTickCount() - startTime) / 1000) + " s):";
        PrintHeap(when.c_str(), heap, CommittedPrivateBytes(), ProcessPrivateUsage());
        std::fflush(stdout);
    }
    const DWORD elapsed = GetTickCount() - startTime;
    if (options.cycles == 1) lastUnload = firstUnload;

    const long heapGrowth = lastRound.bytes - firstRound.bytes;
    const long unloadGrowth = lastUnload.bytes - firstUnload.bytes;
    const long privateGrowth = privateLast - privateWarm;
    const DWORD userObjectsAtEnd = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
    std::printf("  %ld mails opened, %ld replies and forwards, %ld texts handed over in host blocks, "
                "%ld blocks not handed over\n",
                soak.mailsOpened, soak.compositions, soak.handedOver, soak.notReturned);
    std::printf("  %ld dialog openings (%ld closed with the close box, %d closed by BKC_OnExit), "
                "%ld dialog windows left, %ld settings files not as confirmed\n",
                soak.dialogs, soak.closeBoxes, options.cycles, soak.windowsLeft, soak.iniMismatches);
    std::printf("  CRT heap growth (the kept copies of shown blocks left out), first to last round: %ld B, %ld blocks "
                "(tolerance %ld B); "
                "first to last unload: %ld B\n",
                heapGrowth, lastRound.blocks - firstRound.blocks, options.heapTolerance, unloadGrowth);
    std::printf("  blocks the plug-in holds (its malloc imports counted) beside the copies of shown blocks it "
                "keeps (up to %d): %d to %d after each round, %ld rounds with other bytes beside them, "
                "at most %d after an unload\n",
                soak.mostRemembered, soak.fewestHeld, soak.mostHeld, soak.heldBytesChanges, soak.mostAfterUnload);
    std::printf("  private bytes growth, round %d to the last: %ld B by VirtualQuery (tolerance %ld B), "
                "%ld B by GetProcessMemoryInfo\n",
                warmRound + 1, privateGrowth, options.privateTolerance, usageLast - usageWarm);
    std::printf("  USER objects (GetGuiResources): %lu at the start, %lu at the end, %ld closes changed them; "
                "thread windows: %d at the start, %d at the end\n",
                userObjectsAtStart, userObjectsAtEnd, soak.userObjectChanges, windowsAtStart, ThreadWindowCount());
    std::printf("  %lu ms\n", elapsed);

    Check(heapGrowth <= options.heapTolerance && heapGrowth >= -options.heapTolerance, "the CRT heap stays flat");
    Check(unloadGrowth == 0, "every unload leaves the CRT heap as the first one did");
    // The four names of the selection, whatever their order, and the copies.
    Check(soak.fewestHeld == 4 && soak.mostHeld == 4 && soak.heldBytesChanges == 0,
          "the plug-in holds its four names and the copies of the blocks it showed, and nothing more");
    Check(soak.mostAfterUnload == 0, "the unload leaves no block of the plug-in's");
    Check(privateGrowth <= options.privateTolerance, "private bytes do not grow with the rounds");
    Check(soak.userObjectChanges == 0 && userObjectsAtEnd == userObjectsAtStart, "USER objects return to where they were");
    Check(ThreadWindowCount() == windowsAtStart, "no window is left");
    DestroyWindow(soak.owner);
    PumpMessages();
    soak.plugin.Remove();
    std::printf("%s: %d failed checks\n", failures == 0 ? "passed" : "FAILED", failures);
    return failures == 0 ? 0 : 1;
}
