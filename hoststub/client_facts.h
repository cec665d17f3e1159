// client_facts.h -- what the stand-in knows of the mail client, written down here on its own.
//
// The plug-in keeps its own copy of these facts (host/host_api.h,
// host/host_bindings.inc). The stand-in never reads them from there: a slip in
// the plug-in's copy must make the stand-in behave differently from the
// plug-in's expectation, and a test fail, instead of being followed.
#pragma once

// The control id of the editor inside the client's composition window.
constexpr int kClientEditorControlId = 10548;
