// host_api.cpp -- the module's one table of host functions.
#include "host/host_api.h"

HostApiTable HostApi{};
