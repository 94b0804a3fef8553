/*
 * Drives an engine frame by frame into a 320 by 180 offscreen display, so that tests can compare
 * pixels with expected colours. SetUp adds the input and render systems and then attaches the
 * display; a test places its objects through the helpers, Frame steps the engine and reads the
 * picture back, and PixelOf with At finds the colour shown at a world point. The systems are
 * handed over to the engine, so the raw pointers to them must not be used once TearDown has reset
 * it.
 */
#pragma once
// An engine with input and an offscreen renderer, its log recorded, and
// helpers to build greybox scenes and read pixels back.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OffscreenDisplay.h"
#include "engine/render/RenderSystem.h"

namespace engine::testing {

struct Rgb {
  int r, g, b;
};

class RenderTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 180;

  void SetUp() override {
    Log::SetConsole(false);
    // Errors land in warnings too, since the test is for Warning or above; an entry reads
    // "category: message".
    sink_ = Log::AddSink([this](LogLevel level, std::string_view cat, std::string_view msg) {
      if (level >= LogLevel::Warning) warnings.push_back(std::string(cat) + ": " + std::string(msg));
    });
    engine = std::make_unique<Engine>();
    input = engine->AddSystem(std::make_unique<Input>(*engine));
    render = engine->AddSystem(std::make_unique<RenderSystem>(*engine));
    std::string error;
    auto display = OffscreenDisplay::Create(kWidth, kHeight, &error);
    ASSERT_TRUE(display) << error;
    ASSERT_TRUE(render->AttachDisplay(std::move(display)));
  }
  void TearDown() override {
    // The engine goes first, so that what it logs while shutting down still reaches the sink. The
    // sink holds this fixture's address and must be removed before the fixture dies.
    engine.reset();
    Log::RemoveSink(sink_);
    Log::SetConsole(true);
  }

  // Unlit by default, so that the pixels show the picked colour whatever the lights; tests of
  // light and shadow pass false.
  GameObject* Shape(PrimitiveType type, const Vec3& position, const Vec3& scale, const Color& color,
                    bool unlit = true) {
    GameObject* o = engine->CreateObject(PrimitiveName(type));
    o->transform()->SetPosition(position);
    o->transform()->SetLocalScale(scale);
    o->AddComponent<MeshFilter>()->SetPrimitive(type);
    auto* r = o->AddComponent<MeshRenderer>();
    r->material = MakeMaterial(color);
    r->material.unlit = unlit;
    return o;
  }
  Camera* AddCamera(const Vec3& position, const Vec3& lookAt, float depth = 0) {
    GameObject* o = engine->CreateObject("camera");
    o->transform()->SetPosition(position);
    o->transform()->LookAt(lookAt);
    auto* c = o->AddComponent<Camera>();
    c->depth = depth;
    c->clearFlags = CameraClear::SolidColor;
    c->backgroundColor = Color::Black();
    return c;
  }
  // Draws one frame and reads it back.
  Image Frame() {
    engine->Step(1.0f / 60.0f);
    Image img;
    // An EXPECT, because a gtest ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(render->ReadLastFrame(img));
    return img;
  }
  // A lit surface with no light but what the test adds.
  void Darkness() {
    render->settings.ambientMode = AmbientMode::Flat;
    render->settings.ambientSkyColor = Color::Black();
  }
  Light* Sun(const Vec3& euler, const Color& color = Color::White(), bool shadows = false) {
    GameObject* o = engine->CreateObject("sun");
    o->transform()->SetEulerAngles(euler);
    auto* l = o->AddComponent<Light>();
    l->color = color;
    l->shadows = shadows;
    return l;
  }
  // The pixel a world point shows at in the frame of `camera`.
  static Vec2 PixelOf(const Camera& camera, const Vec3& world) {
    Vec3 p = camera.WorldToScreenPoint(world);
    return {p.x, p.y};
  }
  // Cuts off the fraction, so 160.7 reads column 160. Row 0 is the top of the picture.
  static Rgb At(const Image& img, Vec2 p) { return At(img, int(p.x), int(p.y)); }
  static Rgb At(const Image& img, int x, int y) {
    const std::uint8_t* p = img.at(x, y);
    return {p[0], p[1], p[2]};
  }

  std::unique_ptr<Engine> engine;
  Input* input = nullptr;
  RenderSystem* render = nullptr;
  std::vector<std::string> warnings;

 private:
  int sink_ = 0;
};

// From 0 for black to 765 for white; a gap of 150 is 50 per channel on average.
inline int Brightness(const Rgb& c) {
  return c.r + c.g + c.b;
}

// The tolerance holds per channel: against a red of 198, values from 192 to 204 pass.
inline bool Near(const Rgb& a, const Rgb& b, int tolerance = 6) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

inline std::ostream& operator<<(std::ostream& o, const Rgb& c) {
  return o << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

}  // namespace engine::testing
