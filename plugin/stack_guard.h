// stack_guard.h -- seeding the stack protector's guard when the module loads.
#pragma once

// Gives the guard its random value. Runs first in the library entry, before
// any protected function of the module has a frame on the stack, and is not
// protected itself, since the value its own frame would check changes here.
void SeedStackGuard();
