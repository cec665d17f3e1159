// host_api.h -- the table of functions the mail client exports to its plug-ins.
//
// The client exports these from its own executable; the plug-in binds them by
// name when it is loaded (plugin/bind_host.cpp). Only the operations below that
// carry a real signature are ever called. The others are looked up because the
// client's presence is judged by all of them, but their parameters are never
// relied on, so they are kept as an opaque pointer that nothing calls.
//
// This header is portable: the text core builds natively against it, with test
// hosts filling the table with their own functions.
#pragma once

#include <cstddef>

#if defined(_WIN32) && !defined(_WIN64)
#define BKA_CALL __stdcall
#else
#define BKA_CALL
#endif

// A window handle of the host; an HWND on Windows, opaque to the portable core.
using HostWindow = void*;

// The client's editor inside a composition window carries this control id.
constexpr int EDITOR_CONTROL_ID = 10548;

// A bound entry that the plug-in never calls.
using UnusedHostFunction = void (BKA_CALL*)();

struct HostApiTable {
    // Host's version text, e.g. "2.75.03".
    const char* (BKA_CALL* BKA_GetVersion)();
    UnusedHostFunction BKA_Command;
    UnusedHostFunction BKA_GetWindowHandles;
    UnusedHostFunction BKA_RegisterCommand;
    UnusedHostFunction BKA_RegisterUICallback;
    UnusedHostFunction BKA_GetDataFolder;
    UnusedHostFunction BKA_GetTempFolder;
    UnusedHostFunction BKA_GetTempFileName;
    UnusedHostFunction BKA_GetCurrentMailBox;
    UnusedHostFunction BKA_SetCurrentMailBox;
    UnusedHostFunction BKA_GetCurrentFolder;
    UnusedHostFunction BKA_SetCurrentFolder;
    UnusedHostFunction BKA_GetFolderDisplayName;
    UnusedHostFunction BKA_SetMessageText;
    // Identifier of the current mail; an empty text means there is none.
    const char* (BKA_CALL* BKA_GetCurrentMail)();
    UnusedHostFunction BKA_SetCurrentMail;
    UnusedHostFunction BKA_GetNextMail;
    UnusedHostFunction BKA_SetSel;
    UnusedHostFunction BKA_AppendMessage;
    UnusedHostFunction BKA_MoveSelectedMessages;
    UnusedHostFunction BKA_GetStatus;
    UnusedHostFunction BKA_ComposeMail;
    UnusedHostFunction BKA_GetCharSet;
    UnusedHostFunction BKA_GetSource;
    UnusedHostFunction BKA_SetSource;
    // Header of a mail, field lines separated by CRLF; the caller may write
    // into it. Null when there is no header.
    char* (BKA_CALL* BKA_GetHeader)(const char* mailId);
    // Text shown in the viewer; writes its MIME type into mimeType.
    char* (BKA_CALL* BKA_GetText)(char* mimeType, int capacity);
    // Mode -2 puts text ahead of the shown mail's body. text is a host block.
    int (BKA_CALL* BKA_SetText)(int mode, const char* text);
    UnusedHostFunction BKA_GetSpecifiedHeader;
    UnusedHostFunction BKA_SetSpecifiedHeader;
    UnusedHostFunction BKA_CompGetCharSet;
    // Source of a composition: header fields, an empty line, the body; the
    // caller may write into it.
    char* (BKA_CALL* BKA_CompGetSource)(HostWindow composition);
    UnusedHostFunction BKA_CompSetSource;
    UnusedHostFunction BKA_CompGetHeader;
    UnusedHostFunction BKA_CompGetSpecifiedHeader;
    UnusedHostFunction BKA_CompSetSpecifiedHeader;
    // Text being edited in a composition; writes its MIME type into mimeType.
    // The caller may write into the returned text.
    char* (BKA_CALL* BKA_CompGetText)(HostWindow composition, char* mimeType, int capacity);
    // Mode 0 replaces the composition's whole text. text is a host block.
    int (BKA_CALL* BKA_CompSetText)(HostWindow composition, int mode, const char* text);
    UnusedHostFunction BKA_CompAttachFile;
    void* (BKA_CALL* BKA_Alloc)(int size);
    // Keeps the old contents; may move the block.
    void* (BKA_CALL* BKA_ReAlloc)(void* block, int size);
    // Never called: blocks handed to the host are the host's to release.
    void (BKA_CALL* BKA_Free)(void* block);
    UnusedHostFunction BKA_ISO_2022_JP;
    UnusedHostFunction BKA_ISO_2022_KR;
    UnusedHostFunction BKA_HZ_GB2312;
    UnusedHostFunction BKA_ISO_8859_2;
    UnusedHostFunction BKA_EUC_JP;
    UnusedHostFunction BKA_UTF_7;
    UnusedHostFunction BKA_UTF_8;
    UnusedHostFunction BKA_B64Convert;
    UnusedHostFunction BKA_QPConvert;
    UnusedHostFunction BKA_MIMEHeader;
    UnusedHostFunction BKA_SerializeRcpts;
    UnusedHostFunction BKA_Connect;
    // Optional entries, absent from older hosts. Only the presence of
    // BKA_SetStatus matters (it decides the version rule); none is called.
    UnusedHostFunction BKA_SetStatus;
    UnusedHostFunction BKA_NextUnread;
    UnusedHostFunction BKA_ProcessMail;
    UnusedHostFunction BKA_GetSize;

    // Handle of the host's main executable once bound; null while unbound.
    void* boundModule;
};

// The one table of the loaded module; zero (unbound) until binding fills it.
extern HostApiTable HostApi;

// One row of the binding list: the exported name, whether the host must have
// it, and where in HostApiTable its address goes.
struct HostBinding {
    const char* name;
    bool required;
    std::size_t offset;
};

// The names in the order they are looked up (host/host_bindings.inc).
#define VARNOOK_BIND(name, required) {#name, required, offsetof(HostApiTable, name)},
constexpr HostBinding kHostBindings[] = {
#include "host/host_bindings.inc"
};
#undef VARNOOK_BIND

constexpr std::size_t kHostBindingCount = sizeof kHostBindings / sizeof kHostBindings[0];
// A table entry missing from the list would stay unbound without a word.
static_assert(sizeof(HostApiTable) == (kHostBindingCount + 1) * sizeof(void*),
              "every function entry of HostApiTable has a row in host/host_bindings.inc");
