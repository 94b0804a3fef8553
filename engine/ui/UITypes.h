#pragma once
// Registers the UI module's authored components (canvases, rect transforms,
// images, labels, controls, groups, layout, scroll lists, effects, the video
// player), their records and enums, so scene files can author whole
// interfaces. Labels use the text module's FontStyle: register the text
// types too (engine/text/TextTypes.h).

#include "engine/core/TypeRegistry.h"

namespace engine::ui {

void RegisterUITypes(TypeRegistry& types);

}  // namespace engine::ui
