// display_settings.h -- the [display] switches of the settings file, as loaded.
#pragma once

#include "text/viewer/display_options.h"

// All off until LoadSettings reads them; the dialog leaves them as they are.
extern DisplayOptions DisplaySettings;
