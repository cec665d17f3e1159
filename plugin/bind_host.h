// bind_host.h -- binding the host's exported functions into HostApi.
#pragma once

// Looks up every host function by name in the process's main executable.
// Fails when a required one is missing, or when the host is new enough to need
// BKA_SetStatus (version text of 7 characters or fewer ordering below
// "2.00.06", by lstrcmpA) and lacks it. Returns 1 when bound, 0 when not;
// binding twice is a no-op.
int BindHostApi();
