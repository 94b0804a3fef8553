#pragma once
// How a surface looks. A material is a plain value: each renderer holds its
// own, and switching a look (a glow on, a fade) is an assignment. Objects
// whose materials differ only in colour and emission are still drawn together.
//
// Colours are as picked (display colours); lighting happens in linear light
// and the result is shown as picked, so an unlit white is white and a fog of
// #202030 looks #202030.

#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Image.h"
#include "engine/core/Math.h"

namespace engine {

enum class BlendMode {
  Opaque,
  Transparent,  // alpha blended by color.a (and the texture's alpha), drawn back to front
  Additive,     // adds light (glows, sparks)
};

struct Material {
  std::string name;
  Color color = Color::White();
  // A PNG under the assets folder ("textures/grid.png"), read on first use.
  // An image made in code goes in `image` and is used instead.
  std::string texture;
  std::shared_ptr<const Image> image;
  Vec2 textureScale{1, 1};
  Vec2 textureOffset{0, 0};
  // Texture coordinates from the world position instead of the mesh, so a
  // grid keeps its size on boxes of every scale (greybox floors and walls).
  bool worldSpaceUV = false;
  // Light the surface gives off whatever the lighting: items lying in the
  // world glow with it. Black: none.
  Color emission = Color::Black();
  BlendMode blend = BlendMode::Opaque;
  bool unlit = false;        // the colour as it is, no lighting
  bool doubleSided = false;  // draw back faces too
  bool fogged = true;        // fog applies (off for things that must read through it)
  // Above 0, pixels whose alpha is below it are cut out (leaves, wire
  // fences); their shadows stay whole.
  float alphaCutoff = 0;

  bool textured() const { return image || !texture.empty(); }
};

inline Material MakeMaterial(const Color& color, const std::string& name = "") {
  Material m;
  m.name = name;
  m.color = color;
  return m;
}

}  // namespace engine
