// client_facts.h -- what the stand-in knows of the mail client, written down here on its own.
//
// The plug-in keeps its own copy of these facts (host/host_api.h,
// host/host_bindings.inc). The stand-in never reads them from there: a slip in
// the plug-in's copy must make the stand-in behave differently from the
// plug-in's expectation, and a test fail, instead of being followed.
#pragma once

// The control id of the editor inside the client's composition window.
constexpr int kClientEditorControlId = 10548;

// The client exports this many functions to its plug-ins.
constexpr int kClientFunctionCount = 58;

// The functions that older clients lack. A host without one of them may still
// be a client the plug-in serves (for BKA_SetStatus its version decides);
// every other function each client has, so a host that lacks one is no client.
constexpr const char* kClientOptionalFunctions[] = {"BKA_SetStatus", "BKA_NextUnread", "BKA_ProcessMail",
                                                    "BKA_GetSize"};
