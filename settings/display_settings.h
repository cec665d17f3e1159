// display_settings.h -- the [display] switches of the settings file, as loaded.
#pragma once

#include "text/views/display_options.h"

// All off until LoadSettings reads them; the dialog's OK sets them from its
// system menu, and nothing else changes them while the module is loaded.
extern DisplayOptions DisplaySettings;
