#pragma once
// A drop shadow: a copy of the graphic's mesh in effectColor, offset by
// effectDistance (canvas units, y down: positive y falls below), drawn
// beneath it.

#include "engine/ui/Graphic.h"

namespace engine::ui {

class Shadow : public MeshEffect {
 public:
  const char* typeName() const override { return "Shadow"; }

  Color effectColor{0, 0, 0, 0.5f};
  Vec2 effectDistance{2, 2};
  // The copy's alpha also follows the graphic's own vertex alpha (text fades).
  bool useGraphicAlpha = true;

  void ModifyMesh(UIMesh& mesh) override;

 protected:
  // Appends a shifted, recoloured copy of vertices [0, originalCount).
  void AddCopy(UIMesh& mesh, std::size_t originalVertices, std::size_t originalPolygons, Vec2 offset) const;
  // Moves the copies (everything after the original) in front of it in drawing order.
  static void PutCopiesBelow(UIMesh& mesh, std::size_t originalPolygons);
};

}  // namespace engine::ui
