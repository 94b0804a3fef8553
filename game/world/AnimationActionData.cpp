/*
 * Registers the passage's three transform handles and its clip with the type builder, each under
 * its member name.
 */
#include "game/world/AnimationActionData.h"

namespace velorin {

void AnimationActionData::Reflect(engine::TypeBuilder<AnimationActionData>& t) {
  t.Field("parent", &AnimationActionData::parent)
      .Field("startPoint", &AnimationActionData::startPoint)
      .Field("endPoint", &AnimationActionData::endPoint)
      .Field("actionAnimation", &AnimationActionData::actionAnimation);
}

}  // namespace velorin
