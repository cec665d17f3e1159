// text_language.cpp -- which language the plug-in's own texts are shown in on this system.
#include "settings/text_language.h"

#include <windows.h>

TextLanguage ChooseTextLanguage()
{
    return GetACP() == 932 ? TextLanguage::Japanese : TextLanguage::English;
}
