#pragma once
#include "game/player/Body.h"
