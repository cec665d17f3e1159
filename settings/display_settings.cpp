// display_settings.cpp -- the [display] switches of the settings file, as loaded.
#include "settings/display_settings.h"

DisplayOptions DisplaySettings{};
