// Weak placeholder for the presenter's hook until its real definition lands.
#include "platform/sdl/sdl_internal.h"

namespace pf::sdl {
__attribute__((weak)) void OnWindowDestroying() {}
}  // namespace pf::sdl
