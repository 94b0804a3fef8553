#include "game/player/LookTypes.h"

#include "game/player/LookInputZone.h"
#include "game/player/PlayerInteraction.h"
#include "game/player/SimpleSmoothMouseLook.h"
#include "game/ui/Joystick.h"

namespace velorin {

void RegisterLookTypes(engine::TypeRegistry& types) {
  types.RegisterEnum<Joystick::AxisOption>("JoystickAxisOption",
                                           {{"Both", Joystick::AxisOption::Both},
                                            {"OnlyHorizontal", Joystick::AxisOption::OnlyHorizontal},
                                            {"OnlyVertical", Joystick::AxisOption::OnlyVertical}});
  types.RegisterComponent<Joystick>("Joystick");
  types.RegisterComponent<LookInputZone>("LookInputZone", engine::NoFields);
  types.RegisterComponent<SimpleSmoothMouseLook>("SimpleSmoothMouseLook");
  types.RegisterComponent<PlayerInteraction>("PlayerInteraction");
}

}  // namespace velorin
