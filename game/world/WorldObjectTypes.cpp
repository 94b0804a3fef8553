/*
 * Enters the enums and components of doors, drawers, stairs and traversal triggers in the type
 * registry, each under a string name. The enums go in first, then the components.
 * UseAnimationAction and CutSceneHelper are not among them; they have their own function,
 * RegisterAnimationActionTypes.
 */
#include "game/world/WorldObjectTypes.h"

#include "game/world/ContainerBehaviour.h"
#include "game/world/Door.h"
#include "game/world/DoubleDoor.h"
#include "game/world/Drawer.h"
#include "game/world/MoveStairsAction.h"
#include "game/world/OneDirectionDoor.h"
#include "game/world/TraversalTriggers.h"
#include "game/world/VerticalDoor.h"

namespace velorin {

void RegisterWorldObjectTypes(engine::TypeRegistry& types) {
  // The strings are separate from the enumerators: renaming one in code does not rename it here,
  // and a new state needs a pair of its own.
  types.RegisterEnum<ContainerState>("ContainerState", {{"OPENED", ContainerState::OPENED},
                                                        {"CLOSED", ContainerState::CLOSED},
                                                        {"CLOSED_WITH_KEY", ContainerState::CLOSED_WITH_KEY},
                                                        {"CLOSING", ContainerState::CLOSING},
                                                        {"OPENING", ContainerState::OPENING}});
  types.RegisterEnum<AxisType>("AxisType", {{"FORWARD", AxisType::FORWARD}, {"RIGHT", AxisType::RIGHT}});
  types.RegisterEnum<ContainerType>("ContainerType",
                                    {{"DOOR", ContainerType::DOOR}, {"DRAWER", ContainerType::DRAWER}});
  // The name is the class name spelled out, and for VerticalDoor and the three traversal triggers
  // it equals what typeName returns. Keep the two the same.
  types.RegisterComponent<Door>("Door");
  types.RegisterComponent<DoubleDoor>("DoubleDoor");
  types.RegisterComponent<Drawer>("Drawer");
  types.RegisterComponent<VerticalDoor>("VerticalDoor");
  types.RegisterComponent<OneDirectionDoor>("OneDirectionDoor");
  types.RegisterComponent<DoorwayTrigger>("DoorwayTrigger");
  types.RegisterComponent<MoveStairsAction>("MoveStairsAction");
  types.RegisterComponent<LadderTriggerBehaviour>("LadderTriggerBehaviour");
  types.RegisterComponent<ReachFloorTrigger>("ReachFloorTrigger");
  types.RegisterComponent<TriggerOutsideScene>("TriggerOutsideScene");
}

}  // namespace velorin
