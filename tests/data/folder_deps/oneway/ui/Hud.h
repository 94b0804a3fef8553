#pragma once
#include "game/player/Body.h"
#include "game/core/Types.h"
