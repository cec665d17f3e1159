// saved_user_formats.h -- puts the user's short date and time formats back as they were when a test ends.
//
// A test that sets its own formats must leave the prefix's other programs
// the locale's own.
#pragma once

#include <windows.h>

class SavedUserFormats {
public:
    SavedUserFormats()
    {
        saved_ = GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, date_, 80) > 0 &&
                 GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STIMEFORMAT, time_, 80) > 0;
    }
    ~SavedUserFormats()
    {
        if (!saved_) return;
        SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, date_);
        SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STIMEFORMAT, time_);
    }
    SavedUserFormats(const SavedUserFormats&) = delete;
    SavedUserFormats& operator=(const SavedUserFormats&) = delete;
    bool saved() const { return saved_; }

private:
    wchar_t date_[80];
    wchar_t time_[80];
    bool saved_;
};
