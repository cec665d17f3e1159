// fake_host.h -- a stand-in for the mail client's functions, for tests of the
// portable core. It fills HostApi, hands out the texts a test sets up, records
// what the plug-in allocates and what it gives back.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "host/host_api.h"

struct FakeHost {
    // What BKA_GetText / BKA_CompGetText write as the MIME type.
    std::string mimeType = "text/plain";
    // A careless host: the type, padded with blanks to the whole capacity it
    // was given, and no terminating NUL.
    bool mimeTypeFillsCapacity = false;
    // Texts the host returns; the plug-in may write into them. A "null" flag
    // makes the host return a null pointer instead.
    std::string header;
    bool headerIsNull = false;
    // When not empty, returned instead of header: see SetExactHeader.
    std::vector<char> exactHeader;
    std::string viewerText = "body\r\n";
    std::string compText;
    bool compTextIsNull = false;
    std::string compSource;
    bool compSourceIsNull = false;
    // When not empty, returned instead of compText / compSource: see SetExactCompTexts.
    std::vector<char> exactCompText;
    std::vector<char> exactCompSource;

    // Allocation: sizes asked for, in order (Alloc, then each ReAlloc); the
    // allocation with this index (0 = the first) fails, -1 for none.
    std::vector<int> allocSizes;
    int failAllocationAt = -1;
    std::set<void*> liveBlocks;

    // Calls seen.
    int getTextCalls = 0;
    int compGetTextCalls = 0;
    int setTextCalls = 0;
    int setTextMode = 0;
    std::string setText;
    bool setTextWasHostBlock = false;
    int compSetTextCalls = 0;
    int compSetTextMode = -1;
    HostWindow compSetTextWindow = nullptr;
    std::string compSetText;
    bool compSetTextWasHostBlock = false;
};

// Makes BKA_GetHeader return bytes (NULs included) and one NUL after them, in
// a heap buffer of exactly that size, so that AddressSanitizer catches any read
// or write past the terminator.
void SetExactHeader(FakeHost& host, std::string_view bytes);

// Makes BKA_CompGetText and BKA_CompGetSource return these bytes and one NUL
// after them, each in a heap buffer of exactly that size.
void SetExactCompTexts(FakeHost& host, std::string_view text, std::string_view source);

// Resets the fake host, points every HostApi entry the core uses at it and
// returns it. Blocks of an earlier test are released.
FakeHost& InstallFakeHost();
