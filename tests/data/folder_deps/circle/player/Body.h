#pragma once
#include "game/ui/Hud.h"
