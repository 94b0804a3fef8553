#pragma once
// An outline: four shadow copies around the graphic (±x, ±y).

#include "engine/ui/Shadow.h"

namespace engine::ui {

class Outline final : public Shadow {
 public:
  const char* typeName() const override { return "Outline"; }
  Outline() { effectDistance = {1.5f, 1.5f}; }
  void ModifyMesh(UIMesh& mesh) override;
};

}  // namespace engine::ui
