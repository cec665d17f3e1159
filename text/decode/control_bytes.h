// control_bytes.h -- what decoded header text may not carry.
#pragma once

#include <cstddef>

// In decoded text nothing may end the line or the text: every C0 control but
// tab becomes a space.
inline void NeutraliseControls(char* text, std::size_t length)
{
    for (std::size_t i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 && c != '\t') text[i] = ' ';
    }
}
