#pragma once
#include "game/core/Types.h"
