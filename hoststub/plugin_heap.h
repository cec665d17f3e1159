// plugin_heap.h -- counting the C runtime blocks a loaded plug-in holds.
#pragma once

#include <windows.h>

// Sends the module's imports of malloc, calloc, realloc and free (from
// msvcrt.dll) through counting wrappers of this program, from now until the
// module is unloaded. Returns how many of the four imports it redirected.
int WatchPluginHeap(HMODULE module);

// Blocks the watched module allocated since WatchPluginHeap and has not freed
// (-1 when it held more than this program can count).
int PluginHeapBlocks();

// The bytes it asked for those blocks (-1 likewise).
long PluginHeapBytes();
