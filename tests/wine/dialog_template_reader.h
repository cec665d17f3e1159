// dialog_template_reader.h -- walking an extended dialog template
// (DLGTEMPLATEEX and its items) as it is stored in a module's resources.
#pragma once

#include <windows.h>

#include <cstring>
#include <string>

struct TemplateReader {
    const BYTE* base;
    const BYTE* at;
    WORD Word()
    {
        WORD value;
        std::memcpy(&value, at, sizeof value);
        at += sizeof value;
        return value;
    }
    DWORD Dword() { return Word() | (DWORD{Word()} << 16); }
    short Short() { return static_cast<short>(Word()); }
    BYTE Byte() { return *at++; }
    // A string or an ordinal (0xFFFF then the number, given as "#number"),
    // the string as stored, in UTF-16.
    std::wstring WideTextOrOrdinal()
    {
        if (Word() == 0xFFFF) return L"#" + std::to_wstring(Word());
        at -= sizeof(WORD);
        std::wstring text;
        for (WORD c = Word(); c != 0; c = Word()) text += static_cast<wchar_t>(c);
        return text;
    }
    // The same with the string in code page 932.
    std::string TextOrOrdinal()
    {
        if (Word() == 0xFFFF) return "#" + std::to_string(Word());
        at -= sizeof(WORD);
        const std::wstring text = WideTextOrOrdinal();
        char bytes[512] = "";
        WideCharToMultiByte(932, 0, text.c_str(), static_cast<int>(text.size()), bytes, sizeof bytes - 1, nullptr,
                            nullptr);
        return bytes;
    }
    void AlignToDword() { at = base + ((at - base + 3) & ~3); }
};
