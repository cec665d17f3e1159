// local_date_texts.h -- the texts of the localdate switch's item in the settings dialog's system menu.
#pragma once

// "日時をこのパソコンの時刻でも表示する" in code page 932.
constexpr char kLocalDateMenuTextJapanese[] =
    "\x93\xfa\x8e\x9e\x82\xf0\x82\xb1\x82\xcc\x83\x70\x83\x5c\x83\x52\x83\x93\x82\xcc\x8e\x9e\x8d\x8f\x82\xc5\x82\xe0"
    "\x95\x5c\x8e\xa6\x82\xb7\x82\xe9";
// ASCII, so it reads the same as a narrow or a wide text.
constexpr char kLocalDateMenuTextEnglish[] = "Also show dates in this computer's time";
