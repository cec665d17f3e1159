// callbacks.cpp -- the functions the host calls at fixed moments.
//
// Each is __stdcall with one 32-bit value per parameter, exported under its
// plain name by Varnook.def. They stay thin: the work is in text/ and settings/.
#include <windows.h>

#include "plugin/local_clock_win32.h"
#include "plugin/plugin_info.h"
#include "plugin/text_converter_win32.h"
#include "settings/display_settings.h"
#include "settings/header_selection.h"
#include "settings/settings_dialog.h"
#include "settings/settings_file.h"
#include "settings/text_language.h"
#include "text/reply/shown_blocks.h"
#include "text/viewer/viewer_block.h"

#define VARNOOK_CALLBACK extern "C" int WINAPI

// The client shows its texts in the system's ANSI code page, so decoded text
// is written in it; it cannot change while the process runs, so it is read
// once, at the start, not for every mail. 932 until then, as before.
static int ClientCodePage = 932;

VARNOOK_CALLBACK BKC_OnStart() noexcept
{
    ClientCodePage = static_cast<int>(GetACP());
    LoadSettings();
    return 0;
}

VARNOOK_CALLBACK BKC_OnExit() noexcept
{
    // A dialog left open when the client exits must not outlive the module.
    CloseSettingsDialogAtExit();
    SaveSettings();
    return 0;
}

// A reply removes only a block the plug-in showed, so each one is kept.
static void RememberBlock(std::string_view block) noexcept
{
    RememberShownBlock(RememberedBlocks, block);
}

VARNOOK_CALLBACK BKC_OnOpenMail(LPCSTR mailId) noexcept
{
    // The count after a shortened list is in the language of the plug-in's
    // other texts: its Japanese words would be mojibake outside code page 932.
    DisplayOptions display = DisplaySettings;
    display.countInEnglish = ChooseTextLanguage() == TextLanguage::English;
    display.codePage = ClientCodePage;
    ShowHeaderBlock(mailId, HeaderSelection.names, HeldHeaderNameCount(), HeaderSelection.showMissing, display,
                    Win32TextConverter, Win32LocalClock, RememberBlock);
    return 0;
}

// The one minute tick: the zone rules kept for the local date are read again
// here, where the registry reads cost no mail any time.
VARNOOK_CALLBACK BKC_OnEveryMinute() noexcept
{
    RefreshKeptZoneRules();
    return 0;
}

VARNOOK_CALLBACK BKC_OnPlugInInfo(LPVOID record) noexcept
{
    FillPluginInfo(static_cast<char*>(record));
    return 0;
}

// Moments this plug-in has nothing to do at; the host only needs an answer.
// Their parameters, one 32-bit value each, are ignored.
using Ignored = UINT_PTR;
VARNOOK_CALLBACK BKC_OnMenuInit(Ignored, Ignored, Ignored) noexcept { return 0; }
VARNOOK_CALLBACK BKC_OnKeyDispatch(Ignored, Ignored, Ignored) noexcept { return 0; }
VARNOOK_CALLBACK BKC_OnOpenFolder(Ignored) noexcept { return 0; }
VARNOOK_CALLBACK BKC_OnSend(Ignored) noexcept { return 0; }
VARNOOK_CALLBACK BKC_OnFinishRetrieve(Ignored) noexcept { return 0; }
VARNOOK_CALLBACK BKC_OnOutgoing(Ignored, Ignored) noexcept { return 0; }
VARNOOK_CALLBACK BKC_OnRetrieve(Ignored, Ignored) noexcept { return 0; }
VARNOOK_CALLBACK BKC_OnDragDrop(Ignored, Ignored, Ignored, Ignored) noexcept { return 0; }
VARNOOK_CALLBACK BKC_OnBeforeFilter2(Ignored, Ignored, Ignored, Ignored) noexcept { return 0; }
