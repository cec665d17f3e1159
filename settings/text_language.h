// text_language.h -- which language the plug-in's own texts are shown in on this system.
#pragma once

enum class TextLanguage { Japanese, English };

// Japanese where the ANSI code page is 932, the only one in which the
// Japanese texts (code page 932 bytes) read as Japanese; English elsewhere,
// where those bytes would be mojibake. The thread's or the user's UI language
// plays no part, so a Japanese code page always keeps the Japanese texts.
TextLanguage ChooseTextLanguage();
