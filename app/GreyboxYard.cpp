/*
 * Builds a small street scene wholly in code from primitive shapes. A builder object makes the
 * materials and shapes and counts the shapes; a palette made once is handed to the functions for
 * trees, houses, cars and lamps, which place their parts in the local space of a group object.
 * Sizes and positions are tuned against each other by hand, so moving one part often means moving
 * its neighbours. Variation comes from one shared random stream, so an added or removed draw
 * changes what later draws give.
 */
#include "app/GreyboxYard.h"

#include "app/YardCamera.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderSystem.h"

namespace velorin::app {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::PrimitiveType;
using engine::Vec3;

// A light grid, one cell a texture repeat: greybox surfaces show their size.
std::shared_ptr<engine::Image> GridImage() {
  auto img = std::make_shared<engine::Image>(64, 64);
  img->name = "greybox grid";
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      bool line = x < 2 || y < 2;
      bool half = x == 32 || y == 32;
      std::uint8_t v = line ? 196 : half ? 226 : 240;
      std::uint8_t* p = img->at(x, y);
      p[0] = p[1] = p[2] = v;
      p[3] = 255;
    }
  return img;
}

// Wraps the engine for the time of one build and must not outlive it. The grid image is made once
// here, and every gridded material uses that same image.
class YardBuilder {
 public:
  explicit YardBuilder(engine::Engine& e) : e_(e), grid_(GridImage()) {}

  // tile is the world size of one grid cell and must not be zero: 2 gives a texture scale of 0.5,
  // so a cell spans two units, while 0.5 gives two cells per unit. World-space coordinates keep
  // the cells the same size however the shape is scaled. Without grid, tile is ignored.
  Material Mat(const Color& c, bool grid = false, float tile = 1.0f) {
    Material m = engine::MakeMaterial(c);
    if (grid) {
      m.image = grid_;
      m.worldSpaceUV = true;
      m.textureScale = {1.0f / tile, 1.0f / tile};
    }
    return m;
  }
  Material Glow(const Color& c, const Color& emission) {
    Material m = engine::MakeMaterial(c);
    m.emission = emission;
    return m;
  }

  GameObject* Group(const std::string& name, const Vec3& pos, float yaw, engine::Transform* parent = nullptr) {
    GameObject* o = e_.CreateObject(name, parent);
    o->transform()->SetLocalPosition(pos);
    o->transform()->SetLocalEulerAngles({0, yaw, 0});
    return o;
  }
  GameObject* Shape(PrimitiveType type, const Vec3& pos, const Vec3& scale, const Material& m,
                    engine::Transform* parent = nullptr, const Vec3& euler = Vec3(0)) {
    GameObject* o = e_.CreateObject(engine::PrimitiveName(type), parent);
    o->transform()->SetLocalPosition(pos);
    o->transform()->SetLocalEulerAngles(euler);
    o->transform()->SetLocalScale(scale);
    o->AddComponent<engine::MeshFilter>()->SetPrimitive(type);
    o->AddComponent<engine::MeshRenderer>()->material = m;
    // Counted only here, so the total logged at the end leaves out groups, lights and particle
    // emitters. Box counts too, because it goes through Shape.
    ++count_;
    return o;
  }
  GameObject* Box(const Vec3& pos, const Vec3& scale, const Material& m, engine::Transform* parent = nullptr,
                  float yaw = 0) {
    return Shape(PrimitiveType::Box, pos, scale, m, parent, {0, yaw, 0});
  }
  float Rand(float a, float b) { return e_.random(engine::RandomStream::Visual).Range(a, b); }
  int count() const { return count_; }
  engine::Engine& engine() { return e_; }

 private:
  engine::Engine& e_;
  std::shared_ptr<engine::Image> grid_;
  int count_ = 0;
};

// Materials shared by all the builders below. walls, roofs and cars are indexed by variant modulo
// their size, so none of them may be empty.
struct Palette {
  Material grass, road, dash, walk, kerb, trunk, leaves, leaves2, fence, door, glass, windowLit, chimney, post,
      lampHead, rock, bin, crate, tyre, item, pond, stone, shedWall, shedRoof;
  std::vector<Material> walls, roofs, cars;
};

Palette MakePalette(YardBuilder& b) {
  Palette p;
  p.grass = b.Mat(Color::FromBytes(0x6a, 0x76, 0x62), true, 2.0f);
  p.road = b.Mat(Color::FromBytes(0x3c, 0x3a, 0x48));
  p.dash = b.Mat(Color::FromBytes(0xd8, 0xd2, 0xc0));
  p.walk = b.Mat(Color::FromBytes(0x9a, 0x94, 0xa4), true, 1.0f);
  p.kerb = b.Mat(Color::FromBytes(0x78, 0x72, 0x84));
  p.trunk = b.Mat(Color::FromBytes(0x5e, 0x48, 0x3a));
  p.leaves = b.Mat(Color::FromBytes(0x4e, 0x72, 0x4c));
  p.leaves2 = b.Mat(Color::FromBytes(0x6a, 0x80, 0x4a));
  p.fence = b.Mat(Color::FromBytes(0xdc, 0xd4, 0xcc));
  p.door = b.Mat(Color::FromBytes(0x6a, 0x44, 0x3a));
  p.glass = b.Mat(Color::FromBytes(0x30, 0x34, 0x4a));
  p.windowLit = b.Glow(Color::FromBytes(0x40, 0x30, 0x20), Color::FromBytes(0xff, 0xc8, 0x80));
  p.chimney = b.Mat(Color::FromBytes(0x8a, 0x5a, 0x50));
  p.post = b.Mat(Color::FromBytes(0x2e, 0x2e, 0x38));
  p.lampHead = b.Glow(Color::FromBytes(0xff, 0xe0, 0xb0), Color::FromBytes(0xff, 0xd8, 0xa0));
  p.lampHead.unlit = true;
  p.rock = b.Mat(Color::FromBytes(0x84, 0x80, 0x8c));
  p.bin = b.Mat(Color::FromBytes(0x3e, 0x6a, 0x5a));
  p.crate = b.Mat(Color::FromBytes(0xb0, 0x8a, 0x5c), true, 0.5f);
  p.tyre = b.Mat(Color::FromBytes(0x22, 0x22, 0x28));
  p.item = b.Glow(Color::FromBytes(0xe8, 0xd0, 0x60), Color::FromBytes(0x50, 0xe0, 0xb0));
  // The alpha of 0.62 needs the transparent blend mode set on the next line to let the ground show
  // through.
  p.pond = b.Mat(Color(0.30f, 0.48f, 0.70f, 0.62f));
  p.pond.blend = engine::BlendMode::Transparent;
  p.stone = b.Mat(Color::FromBytes(0x9c, 0x96, 0xa0));
  p.shedWall = b.Mat(Color::FromBytes(0x8c, 0x6e, 0x58), true, 1.0f);
  p.shedRoof = b.Mat(Color::FromBytes(0x4a, 0x4e, 0x5e));
  for (auto c : {Color::FromBytes(0xd4, 0xc2, 0xae), Color::FromBytes(0xae, 0xba, 0xcc),
                 Color::FromBytes(0xcc, 0xaa, 0xaa), Color::FromBytes(0xbc, 0xc6, 0xa8)})
    p.walls.push_back(b.Mat(c, true, 1.0f));
  for (auto c :
       {Color::FromBytes(0x74, 0x4a, 0x54), Color::FromBytes(0x4c, 0x58, 0x70), Color::FromBytes(0x5c, 0x4c, 0x44)})
    p.roofs.push_back(b.Mat(c));
  for (auto c : {Color::FromBytes(0xb8, 0x4c, 0x4c), Color::FromBytes(0x4c, 0x74, 0xb8),
                 Color::FromBytes(0xd4, 0xa8, 0x44), Color::FromBytes(0x6c, 0x9c, 0x8c)})
    p.cars.push_back(b.Mat(c));
  return p;
}

// Every offset and scale is multiplied by size, so the crown stays on the trunk and the foot on
// the ground at any size. About six trees in ten get the round crown of two spheres, the rest a
// single capsule.
void Tree(YardBuilder& b, const Palette& p, const Vec3& at, float size) {
  GameObject* t = b.Group("tree", at, b.Rand(0, 360));
  auto* tr = t->transform();
  b.Shape(PrimitiveType::Cylinder, {0, 1.2f * size, 0}, Vec3(0.35f, 1.2f, 0.35f) * size, p.trunk, tr);
  bool round = b.Rand(0, 1) < 0.6f;
  if (round) {
    b.Shape(PrimitiveType::Sphere, {0, 3.3f * size, 0}, Vec3(2.8f) * size, p.leaves, tr);
    b.Shape(PrimitiveType::Sphere, {0.7f * size, 4.1f * size, 0.3f * size}, Vec3(1.7f) * size, p.leaves2, tr);
  } else {
    b.Shape(PrimitiveType::Capsule, {0, 3.6f * size, 0}, Vec3(1.8f, 1.9f, 1.8f) * size, p.leaves, tr);
  }
}

// Puts posts every 1.5 units and two rails from x0 to x1, with an opening 2 units wide around
// gapX. The default gapX lies far beyond any x1 used here and so means no opening. A real gap must
// be more than 1 unit inside both ends, or a rail gets a length of zero or less.
void Fence(YardBuilder& b, const Palette& p, engine::Transform* parent, float x0, float x1, float z,
           float gapX = 1e9f) {
  // The small tolerance keeps a last post that should land on x1 when rounding has pushed x
  // slightly past it.
  for (float x = x0; x <= x1 + 1e-3f; x += 1.5f) {
    if (std::abs(x - gapX) < 1.0f) continue;
    b.Shape(PrimitiveType::Cylinder, {x, 0.5f, z}, {0.12f, 0.5f, 0.12f}, p.fence, parent);
  }
  for (float y : {0.45f, 0.85f}) {
    if (gapX < x1) {
      // Each rail ends 1 unit short of gapX. From -5.5 to 5.5 with the gap at 2.25, the left rail
      // is 6.75 long around -2.125 and the right one 2.25 long around 4.375.
      b.Box({(x0 + gapX - 1.0f) * 0.5f, y, z}, {gapX - 1.0f - x0, 0.08f, 0.05f}, p.fence, parent);
      b.Box({(gapX + 1.0f + x1) * 0.5f, y, z}, {x1 - gapX - 1.0f, 0.08f, 0.05f}, p.fence, parent);
    } else {
      b.Box({(x0 + x1) * 0.5f, y, z}, {x1 - x0, 0.08f, 0.05f}, p.fence, parent);
    }
  }
}

// A house whose front (local -Z) faces the road.
void House(YardBuilder& b, const Palette& p, const Vec3& at, float yaw, int variant) {
  GameObject* h = b.Group("house", at, yaw);
  auto* t = h->transform();
  // Width, height, wall, roof and door side repeat at different periods, so a few variants give
  // many houses. Variant 5 is 10 wide and 5.6 high, with wall 1, roof 2 and the door on the left
  // at -2.5.
  const float w = 9.0f + float(variant % 2), d = 8.0f, hh = 4.6f + 0.5f * float(variant % 3), rh = 2.4f;
  const auto& wall = p.walls[std::size_t(variant) % p.walls.size()];
  const auto& roof = p.roofs[std::size_t(variant) % p.roofs.size()];
  b.Box({0, hh / 2, 0}, {w, hh, d}, wall, t);
  // Two wedges back to back form the gable. Each is 4.3 deep and centred 2.15 from the middle, so
  // they meet at z = 0 and overhang the walls by 0.3.
  b.Shape(PrimitiveType::Wedge, {0, hh + rh / 2, -d / 4 - 0.15f}, {w + 0.6f, rh, d / 2 + 0.3f}, roof, t);
  b.Shape(PrimitiveType::Wedge, {0, hh + rh / 2, d / 4 + 0.15f}, {w + 0.6f, rh, d / 2 + 0.3f}, roof, t, {0, 180, 0});
  b.Box({w / 3, hh + rh * 0.8f, d / 5}, {0.7f, 1.8f, 0.7f}, p.chimney, t);
  const float doorX = variant % 2 ? -w / 4 : w / 4;
  b.Box({doorX, 1.1f, -d / 2 - 0.05f}, {1.2f, 2.2f, 0.12f}, p.door, t);
  b.Box({doorX, 0.12f, -d / 2 - 0.6f}, {1.8f, 0.24f, 1.0f}, p.stone, t);
  for (int floor = 0; floor < 2; ++floor)
    for (float wx : {-w / 2 + 1.5f, -0.2f, w / 2 - 1.5f}) {
      // Leaves out the ground-floor window that would overlap the door. On a house 9 wide the
      // windows are at -3, -0.2 and 3 and the door at 2.25, so the last one goes; the upper floor
      // keeps all three.
      if (floor == 0 && std::abs(wx - doorX) < 1.5f) continue;
      bool lit = b.Rand(0, 1) < 0.55f;
      b.Box({wx, 1.7f + 1.9f * float(floor), -d / 2 - 0.04f}, {1.4f, 1.2f, 0.1f}, lit ? p.windowLit : p.glass, t);
    }
  for (float side : {-1.0f, 1.0f})
    b.Box({side * (w / 2 + 0.04f), 1.7f, 0}, {0.1f, 1.2f, 1.4f}, b.Rand(0, 1) < 0.4f ? p.windowLit : p.glass, t);
  for (int i = 0; i < 4; ++i) {
    float bx = -w / 2 + 1.0f + float(i) * (w - 2) / 3;
    // Keeps bushes off the doorstep. At width 9 they would stand at -3.5, -1.17, 1.17 and 3.5, and
    // the two on the right are too near the door at 2.25; at width 10 only one is dropped.
    if (std::abs(bx - doorX) < 1.3f) continue;
    b.Shape(PrimitiveType::Sphere, {bx, 0.4f, -d / 2 - 0.8f}, {1.3f, 0.9f, 1.0f}, p.leaves2, t);
  }
  // The front fence opens in line with the door, while the back one passes no gap and is closed.
  Fence(b, p, t, -w / 2 - 1.0f, w / 2 + 1.0f, -d / 2 - 2.6f, doorX);
  Fence(b, p, t, -w / 2 - 1.0f, w / 2 + 1.0f, d / 2 + 5.0f);
  b.Shape(PrimitiveType::Cylinder, {w / 2 + 0.6f, 0.5f, d / 2 - 1}, {0.7f, 0.5f, 0.7f}, p.bin, t);
  if (variant % 3 == 0) {
    auto* smoke = b.engine().CreateObject("chimney smoke", t);
    // The chimney is 1.8 high around hh + rh * 0.8, so its top is 0.9 above that, and the smoke
    // starts 0.1 higher.
    smoke->transform()->SetLocalPosition({w / 3, hh + rh * 0.8f + 1.0f, d / 5});
    smoke->transform()->SetLocalEulerAngles({-90, 0, 0});
    auto* e = smoke->AddComponent<engine::ParticleEmitter>();
    e->rate = 7;
    e->lifetimeMin = 3, e->lifetimeMax = 4.5f;
    e->speedMin = 0.5f, e->speedMax = 0.9f;
    e->coneAngle = 12;
    e->startSize = 0.5f, e->endSize = 1.8f;
    e->startColor = Color(0.62f, 0.58f, 0.66f, 0.45f);
    // Alpha falls to zero over a particle's life, so the puffs fade away instead of vanishing at
    // once.
    e->endColor = Color(0.75f, 0.7f, 0.78f, 0.0f);
  }
}

void Car(YardBuilder& b, const Palette& p, const Vec3& at, float yaw, int variant) {
  GameObject* c = b.Group("car", at, yaw);
  auto* t = c->transform();
  const auto& paint = p.cars[std::size_t(variant) % p.cars.size()];
  b.Box({0, 0.65f, 0}, {4.2f, 0.8f, 1.8f}, paint, t);
  b.Box({-0.2f, 1.4f, 0}, {2.4f, 0.7f, 1.6f}, paint, t);
  // Shorter and lower than the cabin but 0.05 wider, so the glass shows only as a thin layer on
  // the two sides.
  b.Box({-0.2f, 1.4f, 0}, {2.2f, 0.55f, 1.65f}, p.glass, t);
  // The quarter turn about X lays the cylinder's axis along Z, like an axle. The centre height of
  // 0.34 is half the 0.68 diameter, so the tyres rest on the ground.
  for (float x : {-1.3f, 1.3f})
    for (float z : {-0.9f, 0.9f})
      b.Shape(PrimitiveType::Cylinder, {x, 0.34f, z}, {0.68f, 0.12f, 0.68f}, p.tyre, t, {90, 0, 0});
}

// armDir is 1 or -1 and picks the side along Z to which the arm, the head and the light reach. The
// post stays at the given position.
void Lamp(YardBuilder& b, const Palette& p, const Vec3& at, float armDir) {
  GameObject* l = b.Group("street lamp", at, 0);
  auto* t = l->transform();
  b.Shape(PrimitiveType::Cylinder, {0, 2.2f, 0}, {0.14f, 2.2f, 0.14f}, p.post, t);
  b.Box({0, 4.35f, armDir * 0.45f}, {0.1f, 0.1f, 0.9f}, p.post, t);
  b.Shape(PrimitiveType::Sphere, {0, 4.15f, armDir * 0.9f}, Vec3(0.42f), p.lampHead, t)
      ->GetComponent<engine::MeshRenderer>()
      ->castShadows = false;
  auto* light = b.engine().CreateObject("lamp light", t);
  // Sits 0.35 below the centre of the head, whose radius is 0.21, so the light is outside the
  // sphere.
  light->transform()->SetLocalPosition({0, 3.8f, armDir * 0.9f});
  auto* pl = light->AddComponent<engine::Light>();
  pl->type = engine::LightType::Point;
  pl->color = Color::FromBytes(0xff, 0xb8, 0x70);
  pl->intensity = 1.6f;
  pl->range = 9.0f;
}

}  // namespace

void BuildGreyboxYard(engine::Engine& engine) {
  YardBuilder b(engine);
  Palette p = MakePalette(b);

  if (auto* rs = engine::RenderSystem::Of(engine)) {
    // Starts from default settings, so nothing set for an earlier scene carries over into the fog
    // set here. Without a render system this part is skipped and the yard is still built.
    rs->settings = engine::RenderSettings{};
    rs->settings.fog = true;
    rs->settings.fogColor = Color::FromBytes(0x8c, 0x6c, 0x84);
    rs->settings.fogStartDistance = 28;
    rs->settings.fogEndDistance = 120;
  }
  GameObject* sun = engine.CreateObject("sun");
  sun->transform()->SetEulerAngles({24, -58, 0});
  auto* sl = sun->AddComponent<engine::Light>();
  sl->color = Color::FromBytes(0xff, 0xb4, 0x80);
  sl->intensity = 1.35f;
  sl->shadows = true;
  sl->shadowStrength = 0.8f;

  GameObject* cam = engine.CreateObject("yard camera");
  cam->SetTag("MainCamera");
  auto* c = cam->AddComponent<engine::Camera>();
  c->farClipPlane = 300;
  cam->AddComponent<YardCamera>();
  cam->transform()->SetPosition({0, 7, -26});
  cam->transform()->LookAt(Vec3(0, 1.5f, 0));

  // Ground, road and pavements, in 12 m pieces so that a street lamp lights
  // only the pieces it reaches. Flat, they shadow nothing.
  auto flat = [](GameObject* o) { o->GetComponent<engine::MeshRenderer>()->castShadows = false; };
  // Eight centres from -42 to 42 with pieces 12 wide cover -48 to 48, which is where the boundary
  // walls stand.
  for (float x = -42; x <= 42; x += 12) {
    for (float z = -42; z <= 42; z += 12) flat(b.Shape(PrimitiveType::Plane, {x, 0, z}, {12, 1, 12}, p.grass));
    flat(b.Box({x, 0.03f, 0}, {12, 0.06f, 8}, p.road));
    for (float side : {-1.0f, 1.0f}) {
      // The road ends at 4, and the pavement runs from 4 to 6.5. The kerb covers the seam between
      // them and rises 0.02 above the pavement, so their tops do not flicker against each other.
      flat(b.Box({x, 0.09f, side * 5.25f}, {12, 0.18f, 2.5f}, p.walk));
      flat(b.Box({x, 0.1f, side * 4.05f}, {12, 0.2f, 0.12f}, p.kerb));
    }
  }
  // Each dash has its top at 0.075, above the road's 0.06, since surfaces at the same height would
  // flicker. Steps of 4 with dashes 2 long leave equal gaps.
  for (float x = -44; x <= 44; x += 4) flat(b.Box({x, 0.065f, 0}, {2.0f, 0.02f, 0.18f}, p.dash));
  for (float s : {-1.0f, 1.0f}) {
    b.Box({s * 48, 1.2f, 0}, {0.6f, 2.4f, 96}, p.walk);
    b.Box({0, 1.2f, s * 48}, {96, 2.4f, 0.6f}, p.walk);
  }

  // Houses: five to the north, three to the south beside the pond and the shed.
  int variant = 0;
  // A house's front is its local -Z, so the north row needs no turn and the south row turns by
  // 180. variant runs on from one row to the next, 0 to 4 and then 5 to 7.
  for (float x : {-34.0f, -17.0f, 0.0f, 17.0f, 34.0f}) House(b, p, {x, 0, 15.5f}, 0, variant++);
  for (float x : {-34.0f, 17.0f, 34.0f}) House(b, p, {x, 0, -15.5f}, 180, variant++);

  // The shed, with a single sloped roof, and a stack of crates.
  GameObject* shed = b.Group("shed", {-14, 0, -16}, 180);
  b.Box({0, 1.4f, 0}, {5, 2.8f, 4}, p.shedWall, shed->transform());
  b.Shape(PrimitiveType::Wedge, {0, 3.2f, 0}, {5.6f, 0.8f, 4.6f}, p.shedRoof, shed->transform());
  b.Box({0.8f, 1.1f, -2.03f}, {1.6f, 2.2f, 0.08f}, p.door, shed->transform());
  // Two layers of three: i % 3 picks the column, and the integer division i / 3 the layer, with
  // centres at heights 0.5 and 1.5.
  for (int i = 0; i < 6; ++i)
    b.Box({-19.5f + float(i % 3) * 1.05f, 0.5f + float(i / 3), -13.0f}, Vec3(1.0f), p.crate, nullptr, b.Rand(-8, 8));

  // The pond with its stones and a splashing fountain.
  b.Shape(PrimitiveType::Cylinder, {2.0f, 0.05f, -17.0f}, {9.0f, 0.04f, 6.0f}, p.pond);
  for (int i = 0; i < 18; ++i) {
    // Spaces the stones 20 degrees apart on an ellipse of 4.7 by 3.2, just outside the pond's half
    // sizes of 4.5 and 3, so they hide its rim.
    float a = float(i) / 18.0f * 2 * engine::kPi;
    b.Shape(PrimitiveType::Sphere, {2.0f + std::cos(a) * 4.7f, 0.1f, -17.0f + std::sin(a) * 3.2f},
            {b.Rand(0.6f, 1.0f), 0.35f, b.Rand(0.5f, 0.9f)}, p.stone);
  }
  auto* fountain = engine.CreateObject("fountain");
  fountain->transform()->SetPosition({2.0f, 0.2f, -17.0f});
  fountain->transform()->SetEulerAngles({-90, 0, 0});
  auto* fe = fountain->AddComponent<engine::ParticleEmitter>();
  // At 60 a second and lives of 0.8 to 0.95 seconds, roughly 50 drops are in the air at a time.
  fe->rate = 60;
  fe->speedMin = 3.5f, fe->speedMax = 4.5f;
  fe->coneAngle = 10;
  fe->gravityScale = 1;
  fe->lifetimeMin = 0.8f, fe->lifetimeMax = 0.95f;
  fe->startSize = 0.16f, fe->endSize = 0.08f;
  fe->startColor = Color(0.8f, 0.9f, 1.0f, 0.85f);
  fe->endColor = Color(0.7f, 0.85f, 1.0f, 0.1f);

  // Street trees, lamps, parked cars.
  for (float x = -42; x <= 42; x += 12)
    for (float side : {-1.0f, 1.0f}) Tree(b, p, {x + side * 3, 0, side * 7.8f}, b.Rand(0.8f, 1.1f));
  int lampIndex = 0;
  // Seven lamps on alternating sides, the first to the south. Passing -side turns each arm towards
  // the road: the lamp at z = -6.1 has its head at -5.2.
  for (float x = -39; x <= 39; x += 13, ++lampIndex) {
    float side = lampIndex % 2 ? 1.0f : -1.0f;
    Lamp(b, p, {x, 0, side * 6.1f}, -side);
  }
  // Cars face opposite ways on the two sides. At 2.8 from the middle, their tyres reach 3.82 and
  // stay clear of the kerb at 3.99.
  Car(b, p, {-22, 0, 2.8f}, 0, 0);
  Car(b, p, {-6, 0, 2.8f}, 0, 1);
  Car(b, p, {9, 0, -2.8f}, 180, 2);
  Car(b, p, {26, 0, -2.8f}, 180, 3);
  Car(b, p, {38, 0, 2.8f}, 0, 1);

  // Behind the houses: woods, rocks, and the items that glow.
  for (int i = 0; i < 40; ++i) {
    float side = i % 2 ? 1.0f : -1.0f;
    // The nearest trees start at 27, beyond the back fences at 24.5, and the farthest stop at 44,
    // inside the walls at 48.
    Tree(b, p, {b.Rand(-44, 44), 0, side * b.Rand(27, 44)}, b.Rand(0.8f, 1.4f));
  }
  for (int i = 0; i < 50; ++i) {
    float side = i % 2 ? 1.0f : -1.0f;
    b.Shape(PrimitiveType::Sphere, {b.Rand(-45, 45), 0.1f, side * b.Rand(24, 46)},
            {b.Rand(0.5f, 1.6f), b.Rand(0.4f, 0.9f), b.Rand(0.5f, 1.4f)}, p.rock, nullptr, {0, b.Rand(0, 360), 0});
  }
  const PrimitiveType itemShapes[] = {PrimitiveType::Box, PrimitiveType::Capsule, PrimitiveType::Sphere,
                                      PrimitiveType::Cylinder};
  for (int i = 0; i < 10; ++i) {
    float side = i % 2 ? 1.0f : -1.0f;
    // Odd items are tipped by 90 degrees, and these are always the capsules and cylinders, since i
    // % 4 is then 1 or 3. They lie between the front fences at 8.9 and the house fronts at 11.5.
    b.Shape(itemShapes[i % 4], {-40.0f + float(i) * 9.0f, 0.25f, side * b.Rand(9.5f, 11.0f)}, Vec3(0.32f), p.item,
            nullptr, {0, b.Rand(0, 360), 90.0f * float(i % 2)});
  }
  engine::Log::Info("Greybox", engine::Str("greybox yard: ", b.count(), " shapes"));
}

void RegisterGreyboxYard(engine::Engine& engine) {
  // The lambda holds the engine by reference, so it must not be called after the engine is gone.
  // It returns true whatever was built.
  engine.scenes().Register(kGreyboxYardScene, "GreyboxYard", [&engine](engine::Scene&) {
    BuildGreyboxYard(engine);
    return true;
  });
}

}  // namespace velorin::app
