#pragma once
// Forces a layout pass on a layout group and a content-size fitter as soon
// as the object is created and once more when its scene starts, so sizes
// read in the first frame (a scroll list's content) are already right.

#include "engine/core/Component.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace velorin {

class ForceLayoutInitialization : public engine::Component {
 public:
  static constexpr const char* kTypeName = "ForceLayoutInitialization";
  const char* typeName() const override { return kTypeName; }

  engine::Handle<engine::ui::HorizontalOrVerticalLayoutGroup> layoutGroup;
  engine::Handle<engine::ui::ContentSizeFitter> contentSizeFitter;

  void Force();

  void Awake() override { Force(); }
  void Start() override { Force(); }
};

}  // namespace velorin
