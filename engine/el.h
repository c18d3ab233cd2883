// The engine: everything the game may call.  The game includes this header and
// nothing from platform/.
#pragma once

#include "engine/profile.h"
#include "engine/el_system.h"
#include "engine/el_draw.h"
#include "engine/el_text.h"
#include "engine/el_sound.h"
