#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteLibrary.h"

namespace engine::ui {

namespace {

// Local position to texture coordinate for a sprite drawn over `box`.
struct UVMap {
  Vec2 origin, size;  // box in local space
  Vec2 uv0, uv1;
  Vec2 operator()(Vec2 p) const {
    Vec2 t = (p - origin) / size;
    return uv0 + (uv1 - uv0) * t;
  }
};

}  // namespace

void Image::Awake() {
  Graphic::Awake();
  if (!sprite && !spritePath.empty()) sprite = SpriteLibrary::Get(engine()).Load(spritePath);
}

void Image::SetNativeSize() {
  if (!sprite) return;
  RectTransform* rt = rectTransform();
  rt->SetSizeWithCurrentAnchors(Axis::Horizontal, sprite->size().x / pixelsPerUnit);
  rt->SetSizeWithCurrentAnchors(Axis::Vertical, sprite->size().y / pixelsPerUnit);
}

void Image::PopulateMesh(UIMesh& mesh, Vec2 size) {
  if (size.x <= 0 || size.y <= 0) return;
  const Color c = drawColor();
  if (type == ImageType::Sliced && sprite && sprite->hasBorder()) {
    Sliced(mesh, size, c);
  } else if (type == ImageType::Filled) {
    Filled(mesh, size, c);
  } else {
    Simple(mesh, size, c);
  }
}

void Image::Simple(UIMesh& mesh, Vec2 size, const Color& c) const {
  Vec2 p0(0), p1 = size;
  if (preserveAspect && sprite) {
    Vec2 s = sprite->size();
    if (s.x > 0 && s.y > 0) {
      float aspect = s.x / s.y;
      Vec2 fit = size.x / size.y > aspect ? Vec2(size.y * aspect, size.y) : Vec2(size.x, size.x / aspect);
      Vec2 pv = rectTransform()->pivot();
      p0 = (size - fit) * pv;
      p1 = p0 + fit;
    }
  }
  Vec2 uv0 = sprite ? sprite->UV({0, 0}) : Vec2(0), uv1 = sprite ? sprite->UV(sprite->size()) : Vec2(1);
  mesh.AddQuad(p0, p1, uv0, uv1, c);
}

void Image::Sliced(UIMesh& mesh, Vec2 size, const Color& c) const {
  const Sprite& s = *sprite;
  const float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 1;
  float l = s.borderLeft / ppu, r = s.borderRight / ppu, t = s.borderTop / ppu, b = s.borderBottom / ppu;
  // Borders shrink together when the rectangle is smaller than they are.
  if (l + r > size.x && l + r > 0) {
    float k = size.x / (l + r);
    l *= k, r *= k;
  }
  if (t + b > size.y && t + b > 0) {
    float k = size.y / (t + b);
    t *= k, b *= k;
  }
  const Vec2 sp = s.size();
  const float xs[4] = {0, l, size.x - r, size.x};
  const float ys[4] = {0, t, size.y - b, size.y};
  const float us[4] = {0, s.borderLeft, sp.x - s.borderRight, sp.x};
  const float vs[4] = {0, s.borderTop, sp.y - s.borderBottom, sp.y};
  for (int yi = 0; yi < 3; ++yi)
    for (int xi = 0; xi < 3; ++xi) {
      if (xi == 1 && yi == 1 && !fillCenter) continue;
      mesh.AddQuad({xs[xi], ys[yi]}, {xs[xi + 1], ys[yi + 1]}, s.UV({us[xi], vs[yi]}), s.UV({us[xi + 1], vs[yi + 1]}),
                   c);
    }
}

void Image::Filled(UIMesh& mesh, Vec2 size, const Color& c) const {
  const float amount = math::Clamp01(fillAmount);
  if (amount <= 0) return;
  UVMap uv{{0, 0}, size, sprite ? sprite->UV({0, 0}) : Vec2(0), sprite ? sprite->UV(sprite->size()) : Vec2(1)};
  if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
    Vec2 p0(0), p1 = size;
    int a = fillMethod == FillMethod::Horizontal ? 0 : 1;
    if (fillOrigin == 0) {
      p1[a] = size[a] * amount;
    } else {
      p0[a] = size[a] * (1 - amount);
    }
    mesh.AddQuad(p0, p1, uv(p0), uv(p1), c);
    return;
  }
  // Radial: a fan from the centre through the points where the sweep meets
  // the rectangle's edge, corners included. Angles run clockwise on screen
  // (y down) from the origin's direction.
  const Vec2 centre = size * 0.5f;
  const float startAngle = float(((fillOrigin % 4) + 4) % 4) * 90.0f;  // 0 top, 90 right, ...
  const float sweep = 360.0f * amount;
  auto edgePoint = [&](float degrees) {
    float rad = degrees * kDeg2Rad;
    Vec2 dir(std::sin(rad), -std::cos(rad));  // 0 degrees points up
    float tx = std::fabs(dir.x) > 1e-6f ? centre.x / std::fabs(dir.x) : 1e30f;
    float ty = std::fabs(dir.y) > 1e-6f ? centre.y / std::fabs(dir.y) : 1e30f;
    return centre + dir * std::min(tx, ty);
  };
  std::vector<Vertex2D> fan;
  auto push = [&](Vec2 p) { fan.push_back({p, uv(p), c}); };
  push(centre);
  const float sign = fillClockwise ? 1.0f : -1.0f;
  // The corners' angles from "up", clockwise: top right, bottom right,
  // bottom left, top left.
  const float cornerAngle = std::atan2(centre.x, centre.y) * kRad2Deg;
  const float corners[4] = {cornerAngle, 180 - cornerAngle, 180 + cornerAngle, 360 - cornerAngle};
  push(edgePoint(startAngle));
  // Corners in sweep order.
  std::vector<float> passed;
  for (float corner : corners) {
    float along = sign > 0 ? corner - startAngle : startAngle - corner;
    along = std::fmod(along + 720.0f, 360.0f);
    if (along > 1e-4f && along < sweep - 1e-4f) passed.push_back(along);
  }
  std::sort(passed.begin(), passed.end());
  for (float along : passed) push(edgePoint(startAngle + sign * along));
  push(edgePoint(startAngle + sign * sweep));
  if (sweep >= 359.999f) {
    // A full circle: the fan closes on itself.
    fan.back() = fan[1];
  }
  // Clockwise on screen is the same winding as a quad here; a
  // counter-clockwise sweep is reversed so every fan winds alike.
  if (!fillClockwise) std::reverse(fan.begin() + 1, fan.end());
  mesh.AddPolygon(fan.data(), int(fan.size()));
}

}  // namespace engine::ui
