// host_stub.h -- a stand-in for the mail client, for programs that load the real Varnook.dll.
//
// A program built with varnook_add_host_executable exports the client's 58
// BKA_ functions by plain name, so the plug-in binds to it exactly as it binds
// to the client. The functions the plug-in calls work on HostStub below, which
// a program sets up before it raises a callback and inspects afterwards; the
// other functions exist, return 0 and do nothing. Single-threaded, like the
// client's user-interface thread.
//
// BKA_SetText and BKA_CompSetText hold the plug-in to the client's rule for a
// text handed over: the start of a live host block, NUL-terminated inside it.
// A breach ends the program at once (kBrokenHostRuleExitCode, with a message
// on stderr), whichever test or tool is running.
#pragma once

#include <windows.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "hoststub/file_io.h"

// One WM_KEYDOWN as a window received it.
struct KeyDown {
    WPARAM key;
    LPARAM data;
    bool operator==(const KeyDown& other) const { return key == other.key && data == other.data; }
};

// A composition window: a top-level window whose editor (control id
// kClientEditorControlId) is a child of a pane, next to another child control.
struct CompositionWindow {
    HWND window = nullptr;
    HWND pane = nullptr;
    HWND editor = nullptr;
    HWND otherControl = nullptr;  // sibling of the editor, another control id
    // What BKA_CompGetText / BKA_CompGetSource hand out (as fresh copies) and
    // the type BKA_CompGetText writes. BKA_CompSetText with mode 0 replaces text.
    std::string text;
    std::string mimeType = "text/plain";
    std::string source;
    // Key-downs, in the order received.
    std::vector<KeyDown> editorKeys;
    std::vector<KeyDown> otherKeys;
};

// The exit code of a program that the stand-in ended because the plug-in
// broke a rule of the client.
constexpr unsigned kBrokenHostRuleExitCode = 3;
// The exit code of a program that a structured exception nobody handled (an
// access violation, say) ended; crash_report.cpp prints the exception, its
// address and the frames on stderr first.
constexpr unsigned kUnhandledExceptionExitCode = 4;

// The stand-in's host blocks (BKA_Alloc, BKA_ReAlloc) have pages of their
// own, and BKA_ReAlloc always moves a block: a moved or freed block's pages
// are decommitted, so the plug-in's first touch of a block it no longer owns
// faults right there, every time, instead of when the heap's luck runs out.
// The address space of the last kQuarantinedBlocks freed blocks stays
// reserved, so that a stale pointer into one finds no newer block there.
constexpr int kQuarantinedBlocks = 256;

struct HostStubState {
    // BKA_GetVersion; read when the plug-in is loaded. Null instead when
    // versionIsNull.
    std::string version = "2.75.03";
    bool versionIsNull = false;

    // BKA_GetCurrentMail; null instead when currentMailIsNull.
    std::string currentMail;
    bool currentMailIsNull = false;

    // BKA_GetHeader(mailId) hands out a fresh writable copy of header on each
    // call (alive until the next call or reset), or null when headerIsNull.
    std::string header;
    bool headerIsNull = false;
    std::string lastHeaderMailId;
    std::string returnedHeader;  // the copy handed out last, as the plug-in left it

    // The viewer: its text (a fresh copy per BKA_GetText call, or null when
    // viewerTextIsNull, and then no type is written) and the MIME type.
    std::string viewerText;
    std::string viewerMimeType = "text/plain";
    bool viewerTextIsNull = false;
    std::string returnedViewerText;
    int lastGetTextCapacity = 0;
    // BKA_GetText and BKA_CompGetText fill the whole buffer given for the
    // type, with no terminating NUL.
    bool mimeTypeFillsCapacity = false;

    // What BKA_SetText received: every call's mode and text, and the block
    // shown ahead of the body (the last text given with mode -2).
    int lastSetTextMode = 0;
    std::string lastSetText;
    bool lastSetTextWasHostBlock = false;
    std::string viewerBlock;

    // Composition windows by their top-level handle (CreateCompositionWindow).
    // A null switch makes BKA_CompGetText / BKA_CompGetSource return null for
    // every window (CompGetText then writes no type).
    std::map<HWND, CompositionWindow> compositions;
    bool compTextIsNull = false;
    bool compSourceIsNull = false;
    std::string returnedCompText;
    std::string returnedCompSource;
    int lastCompGetTextCapacity = 0;

    // What BKA_CompSetText received last.
    HWND lastCompSetTextWindow = nullptr;
    int lastCompSetTextMode = -1;
    std::string lastCompSetText;
    bool lastCompSetTextWasHostBlock = false;

    // Host memory blocks: live blocks with their sizes, the size asked for by
    // every BKA_Alloc and BKA_ReAlloc in order, and the index (0 = first) of
    // that list whose allocation fails, -1 for none.
    std::map<void*, int> liveBlocks;
    std::vector<int> allocSizes;
    int failAllocationAt = -1;
    // A BKA_ReAlloc or BKA_Free of a pointer that was not a live block.
    int foreignBlockCalls = 0;

    // Calls seen.
    int getCurrentMailCalls = 0;
    int getHeaderCalls = 0;
    int getTextCalls = 0;
    int setTextCalls = 0;
    int compGetTextCalls = 0;
    int compGetSourceCalls = 0;
    int compSetTextCalls = 0;
    int freeCalls = 0;
};

extern HostStubState HostStub;

// Frees every live block, destroys every composition window and sets HostStub
// back to its defaults.
void ResetHostStub();

// True when text is a live block from BKA_Alloc / BKA_ReAlloc (its start).
bool IsHostBlock(const void* text);

// Creates a hidden composition window with the given text, MIME type and
// source, registers it in HostStub.compositions and returns its handle (null
// when the system refused). ResetHostStub destroys it.
HWND CreateCompositionWindow(const std::string& text, const std::string& mimeType, const std::string& source);

// The record of a window made by CreateCompositionWindow, or null.
CompositionWindow* FindComposition(HWND window);

// Dispatches queued messages until none is left; a message for dialog (when
// given) goes through IsDialogMessageA first.
void PumpMessages(HWND dialog = nullptr);

// Presses button id of dialog as a click would (an automatic check box
// flips its check first), by the dialog's WM_COMMAND with BN_CLICKED.
// BM_CLICK is not used: it presses nothing while the dialog is not the
// active window, and programs that run side by side on one desktop take
// activation from each other.
void PressDialogButton(HWND dialog, int id);

// The first dialog (class #32770) among this thread's top-level windows that
// owner owns, or null. Not by title: test programs running side by side on
// one Wine desktop open dialogs of the same title.
HWND FindOwnedDialog(HWND owner);

// The plug-in's callbacks, looked up by name; an entry stays null when the
// module lacks it. Every parameter and result is one 32-bit value.
struct PluginCallbacks {
    HMODULE module = nullptr;
    int(WINAPI* BKC_OnStart)() = nullptr;
    int(WINAPI* BKC_OnExit)() = nullptr;
    int(WINAPI* BKC_OnMenuInit)(UINT_PTR, UINT_PTR, UINT_PTR) = nullptr;
    int(WINAPI* BKC_OnOpenFolder)(UINT_PTR) = nullptr;
    int(WINAPI* BKC_OnOpenMail)(const char* mailId) = nullptr;
    int(WINAPI* BKC_OnEveryMinute)() = nullptr;
    int(WINAPI* BKC_OnOpenCompose)(HWND composition, int mode) = nullptr;
    int(WINAPI* BKC_OnOutgoing)(UINT_PTR, UINT_PTR) = nullptr;
    int(WINAPI* BKC_OnKeyDispatch)(UINT_PTR, UINT_PTR, UINT_PTR) = nullptr;
    int(WINAPI* BKC_OnRetrieve)(UINT_PTR, UINT_PTR) = nullptr;
    int(WINAPI* BKC_OnSend)(UINT_PTR) = nullptr;
    int(WINAPI* BKC_OnFinishRetrieve)(UINT_PTR) = nullptr;
    int(WINAPI* BKC_OnPlugInSetup)(HWND owner) = nullptr;
    int(WINAPI* BKC_OnPlugInInfo)(void* record) = nullptr;
    int(WINAPI* BKC_OnDragDrop)(UINT_PTR, UINT_PTR, UINT_PTR, UINT_PTR) = nullptr;
    int(WINAPI* BKC_OnBeforeFilter2)(UINT_PTR, UINT_PTR, UINT_PTR, UINT_PTR) = nullptr;
};

// Loads the module (LoadLibraryA, which runs its binding) and looks up its
// callbacks. Returns 1 when the module loaded, 0 when the system or the
// module refused (plugin is then all null).
int LoadPlugin(const char* path, PluginCallbacks& plugin);

// Number of the 16 callbacks that LoadPlugin found.
int CountPluginCallbacks(const PluginCallbacks& plugin);

// Unloads a module loaded by LoadPlugin and clears plugin.
void UnloadPlugin(PluginCallbacks& plugin);

// The folder of the running program, with a trailing backslash; Varnook.dll
// is built into the same folder.
std::string HostFolder();

// Copies Varnook.dll from HostFolder into a fresh folder of its own under the
// temporary folder (named after tag and the process id), so that its settings
// file is private to the caller. Returns the copy's full path, or "" on failure.
std::string MakePrivatePluginCopy(const char* tag, const char* fileName = "Varnook.dll");

// Deletes the files in the folder of a private copy, then the folder.
void RemovePrivatePluginCopy(const std::string& pluginPath);

// Where the plug-in keeps its settings for a private copy named *.dll: the
// same path with ".ini" in place of ".dll".
std::string PrivateSettingsPath(const std::string& pluginPath);

// A private copy of Varnook.dll (MakePrivatePluginCopy, named after tag) for
// one test or tool, with its callbacks once loaded. The copy is made by the
// first Load and removed by Remove or the destructor.
class PrivatePlugin : public PluginCallbacks {
public:
    explicit PrivatePlugin(const char* tag) : tag_(tag) {}
    ~PrivatePlugin() { Remove(); }
    PrivatePlugin(const PrivatePlugin&) = delete;
    PrivatePlugin& operator=(const PrivatePlugin&) = delete;

    // Writes ini (exact bytes; "" writes nothing and leaves any earlier file)
    // as the copy's settings file and loads the copy as LoadPlugin does.
    // Returns 1 when it loaded, 0 when the copy, the file or the load failed.
    int Load(const std::string& ini = "");
    // Unloads the copy; its folder and settings file stay.
    void Unload();
    // A value of the copy's settings file, as the profile API reads it;
    // "<absent>" when it is missing.
    std::string IniValue(const char* section, const char* key) const;
    // The settings file's bytes, or "<absent>" when there is none.
    std::string IniFile() const;
    // Unloads the copy and deletes its folder.
    void Remove();

    std::string path;          // the copy, once made
    std::string settingsPath;  // its settings file

private:
    const char* tag_;
};
