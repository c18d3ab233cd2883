// Weak placeholder for the music code's flag that the window procedure reads,
// until its real definition lands.  Deleted at integration.
#include "engine/el.h"

__attribute__((weak)) int midiOpen = 0;
