// plugin_info.cpp -- the plug-in's description record for the host.
#include "plugin/plugin_info.h"

#include <cstring>

#include "settings/text_language.h"
#include "varnook_version.h"

namespace {

constexpr const char kVendor[] = VARNOOK_VENDOR;
// "指定したメールヘッダをメール本文内に表示します。" (shows the chosen mail
// header fields inside the mail's body text), in code page 932.
constexpr const char kDescription[] =
    "\x8e\x77\x92\xe8\x82\xb5\x82\xbd\x83\x81\x81\x5b\x83\x8b\x83\x77\x83\x62\x83\x5f"
    "\x82\xf0\x83\x81\x81\x5b\x83\x8b\x96\x7b\x95\xb6\x93\xe0\x82\xc9\x95\x5c\x8e\xa6"
    "\x82\xb5\x82\xdc\x82\xb7\x81\x42";
static_assert(sizeof kDescription - 1 == 48, "the description is 48 bytes in code page 932");
// Where the code page is not 932 the Japanese bytes would be mojibake.
constexpr const char kEnglishDescription[] = "Shows the chosen mail header fields inside the mail's body text.";
// The host's other fields are 80 bytes; the description stays within that too.
static_assert(sizeof kEnglishDescription <= 80, "the English description fits 80 bytes with its NUL");

struct RecordField {
    int offset;
    const char* text;
    int size;  // with the terminating NUL
};

constexpr RecordField kFields[] = {
    {0, PLUGIN_NAME, sizeof PLUGIN_NAME},
    {80, kVendor, sizeof kVendor},
    {160, PLUGIN_VERSION, sizeof PLUGIN_VERSION},
};

}  // namespace

void FillPluginInfo(char* record)
{
    if (record == nullptr) return;
    for (const RecordField& field : kFields) std::memcpy(record + field.offset, field.text, field.size);
    if (ChooseTextLanguage() == TextLanguage::Japanese)
        std::memcpy(record + 240, kDescription, sizeof kDescription);
    else
        std::memcpy(record + 240, kEnglishDescription, sizeof kEnglishDescription);
}
