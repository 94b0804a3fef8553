// Pictures of small scenes drawn offscreen, checked by sampling pixels.

#include "RenderFixture.h"

namespace engine::testing {
namespace {

constexpr Rgb kBlack{0, 0, 0}, kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255};

class SceneRender : public RenderTest {
 protected:
  // Reads pixel (160, 90), which a camera looking straight at a shape puts on that shape.
  Rgb Centre(const Image& img) const { return At(img, kWidth / 2, kHeight / 2); }
};

// Where a shape seen from the front covers a point off its centre tells the
// shapes apart: the corner of the box's square, the ends of the capsule.
struct SilhouetteCase {
  PrimitiveType type;
  Vec3 scale;
  // The plane lies flat, so it is viewed from above and its probe's second number is a world z.
  Vec2 probe;  // world x, y of the probe in the plane of the shape (x, z for the plane)
  bool covered;
};

class PrimitiveSilhouette : public RenderTest, public ::testing::WithParamInterface<SilhouetteCase> {};

// Draws one unlit red shape on black, so a red pixel at the probe means covered and the comparison
// also catches a shape that covers too much.
TEST_P(PrimitiveSilhouette, CoversWhatItsShapeCovers) {
  const SilhouetteCase& c = GetParam();
  bool plane = c.type == PrimitiveType::Plane;
  // The target is a hair off in z, so that the view down is not parallel to the Y axis, the usual
  // up vector of a look-at.
  Camera* cam = plane ? AddCamera({0, 5, 0}, {0, 0, 0.001f}) : AddCamera({0, 0, -6}, {0, 0, 0});
  Shape(c.type, {0, 0, 0}, c.scale, Color(1, 0, 0));
  Image img = Frame();
  // The probe lies half a metre in front of the centre, 5.5 m from the camera, and perspective
  // counts. For {0.9, 0.9} the line of sight crosses the box's front face, 5 m away, at 0.82 and
  // hits it, but passes 1.35 m from the centre and misses a sphere of radius 1.
  Vec3 world = plane ? Vec3(c.probe.x, 0, c.probe.y) : Vec3(c.probe.x, c.probe.y, -0.5f);
  Rgb got = At(img, PixelOf(*cam, world));
  EXPECT_EQ(Near(got, kRed), c.covered) << got;
}

// Shapes occur more than once, so the index is added to keep the test names unique, as gtest
// demands.
INSTANTIATE_TEST_SUITE_P(
    Shapes, PrimitiveSilhouette,
    ::testing::Values(SilhouetteCase{PrimitiveType::Box, Vec3(2), {0.9f, 0.9f}, true},
                      SilhouetteCase{PrimitiveType::Sphere, Vec3(2), {0.9f, 0.9f}, false},
                      SilhouetteCase{PrimitiveType::Sphere, Vec3(2), {0.0f, 0.9f}, true},
                      SilhouetteCase{PrimitiveType::Cylinder, Vec3(2, 1, 2), {0.9f, 0.9f}, true},
                      SilhouetteCase{PrimitiveType::Cylinder, Vec3(2, 1, 2), {0.0f, 1.2f}, false},
                      SilhouetteCase{PrimitiveType::Capsule, Vec3(1), {0.45f, 0.9f}, false},  // a rounded end
                      SilhouetteCase{PrimitiveType::Capsule, Vec3(1), {0.0f, 0.9f}, true},
                      SilhouetteCase{PrimitiveType::Capsule, Vec3(1), {0.45f, 0.0f}, true},
                      SilhouetteCase{PrimitiveType::Plane, Vec3(4, 1, 4), {1.5f, 1.5f}, true},
                      SilhouetteCase{PrimitiveType::Wedge, Vec3(2), {0.0f, -0.9f}, true},
                      SilhouetteCase{PrimitiveType::Wedge, Vec3(2), {0.0f, 1.2f}, false}),
    [](const auto& info) { return std::string(PrimitiveName(info.param.type)) + std::to_string(info.index); });

// Two cameras 100 m apart look at a box of their own, red for the first and green for the second.
// Both clear the whole screen, so the centre pixel shows whichever was drawn last.
TEST_F(SceneRender, TheCameraOfHighestDepthIsDrawnLast) {
  Camera* a = AddCamera({0, 0, -5}, {0, 0, 0}, 0);
  Camera* b = AddCamera({100, 0, -5}, {100, 0, 0}, 1);
  Shape(PrimitiveType::Box, {0, 0, 0}, Vec3(2), Color(1, 0, 0));
  Shape(PrimitiveType::Box, {100, 0, 0}, Vec3(2), Color(0, 1, 0));
  EXPECT_TRUE(Near(Centre(Frame()), kGreen));
  b->depth = -1;  // behind the other
  EXPECT_TRUE(Near(Centre(Frame()), kRed));
  // Depth 2 would put this camera on top again, so red in the next frame can come only from its
  // being switched off.
  b->depth = 2;
  b->SetEnabled(false);
  EXPECT_TRUE(Near(Centre(Frame()), kRed));
  b->SetEnabled(true);
  // The component itself is enabled here; its inactive object alone must keep it from drawing.
  b->gameObject()->SetActive(false);
  EXPECT_TRUE(Near(Centre(Frame()), kRed));
  a->SetEnabled(false);
  EXPECT_TRUE(Near(Centre(Frame()), kBlack));  // no camera on: nothing but the clear
}

TEST_F(SceneRender, ACameraThatClearsOnlyDepthDrawsOverTheOnesBelow) {
  AddCamera({0, 0, -5}, {0, 0, 0}, 0);
  Camera* overlay = AddCamera({100, 0, -5}, {100, 0, 0}, 1);
  // The colours of the camera below stay, while its depths are cleared and cannot hide the
  // overlay's box.
  overlay->clearFlags = CameraClear::DepthOnly;
  Shape(PrimitiveType::Box, {0, 0, 0}, Vec3(4), Color(1, 0, 0));
  Shape(PrimitiveType::Box, {100, 0, 0}, Vec3(0.5f), Color(0, 1, 0));
  Image img = Frame();
  EXPECT_TRUE(Near(Centre(img), kGreen));
  // 60 pixels to the right is past the small green box but still on the large red one.
  EXPECT_TRUE(Near(At(img, kWidth / 2 + 60, kHeight / 2), kRed));  // the camera below shows around it
}

// The large box has its front face 10 m from the first camera and reaches 25 m to either side, so
// it fills that picture. It ends at x = 25, far from the second camera at x = 100, which therefore
// shows nothing but its blue background.
TEST_F(SceneRender, AViewportRectDrawsIntoItsPartOfTheScreen) {
  AddCamera({0, 0, -5}, {0, 0, 0}, 0);
  Camera* inset = AddCamera({100, 0, -5}, {100, 0, 0}, 1);
  // Given as x, y, width and height in parts of the screen, with y counted from the top: columns
  // 160 to 319 and rows 0 to 89. The probes at (240, 22), (80, 22) and (240, 157) lie inside it,
  // to its left and below it.
  inset->rect = {0.5f, 0.0f, 0.5f, 0.5f};  // top right quarter
  inset->backgroundColor = Color(0, 0, 1);
  Shape(PrimitiveType::Box, {0, 0, 30}, Vec3(50), Color(1, 0, 0));
  Image img = Frame();
  EXPECT_TRUE(Near(At(img, kWidth * 3 / 4, kHeight / 8), kBlue));
  EXPECT_TRUE(Near(At(img, kWidth / 4, kHeight / 8), kRed));
  EXPECT_TRUE(Near(At(img, kWidth * 3 / 4, kHeight * 7 / 8), kRed));
}

TEST_F(SceneRender, FieldOfViewAndClipPlanesDecideWhatIsSeen) {
  Camera* cam = AddCamera({0, 0, -5}, {0, 0, 0});
  Shape(PrimitiveType::Box, {0, 0, 0}, Vec3(2), Color(1, 0, 0));  // depths 4 to 6
  // Row 90 - 63 = 27.
  const int probeY = kHeight / 2 - int(0.7f * kHeight / 2);       // 70% of the way up
  // The front face is 4 m away and reaches 1 m up. At 60 degrees half the view is 4 * tan(30) =
  // 2.31 m high, so the box ends 43% of the way up, below the probe; at 20 degrees it is 0.71 m
  // and the box runs off the picture.
  const struct {
    float fov, nearPlane, farPlane;
    bool centre, probe;
  } cases[] = {
      {60, 0.1f, 100, true, false},   // the box fills less than 70% of the height
      {20, 0.1f, 100, true, true},    // zoomed in, it fills more
      {60, 0.1f, 3, false, false},    // beyond the far plane
      {60, 0.1f, 4.5f, true, false},  // the front face is nearer than the far plane
      {60, 7, 100, false, false},     // nearer than the near plane
  };
  for (const auto& c : cases) {
    cam->fieldOfView = c.fov;
    cam->nearClipPlane = c.nearPlane;
    cam->farClipPlane = c.farPlane;
    Image img = Frame();
    EXPECT_EQ(Near(Centre(img), kRed), c.centre) << c.fov << " " << c.nearPlane << " " << c.farPlane;
    EXPECT_EQ(Near(At(img, kWidth / 2, probeY), kRed), c.probe) << c.fov << " " << c.nearPlane << " " << c.farPlane;
  }
}

// One switch is turned off at a time and turned back on before the next, so a black centre has a
// single cause. The red frame at the end shows that they can all be undone.
TEST_F(SceneRender, RenderersAndObjectsSwitchedOffAreNotDrawn) {
  Camera* cam = AddCamera({0, 0, -5}, {0, 0, 0});
  GameObject* box = Shape(PrimitiveType::Box, {0, 0, 0}, Vec3(2), Color(1, 0, 0));
  box->GetComponent<MeshRenderer>()->SetEnabled(false);
  EXPECT_TRUE(Near(Centre(Frame()), kBlack));
  box->GetComponent<MeshRenderer>()->SetEnabled(true);
  box->SetLayer(8);
  // All layers but the box's own: the camera skips the box although its object and renderer are
  // on.
  cam->cullingMask = kAllLayers & ~Layers::MaskOf(8);
  EXPECT_TRUE(Near(Centre(Frame()), kBlack));
  cam->cullingMask = kAllLayers;
  box->SetActive(false);
  EXPECT_TRUE(Near(Centre(Frame()), kBlack));
  box->SetActive(true);
  EXPECT_TRUE(Near(Centre(Frame()), kRed));
}

TEST_F(SceneRender, LinearFogMixesByDistanceBetweenStartAndEnd) {
  AddCamera({0, 0, -10}, {0, 0, 0});
  Shape(PrimitiveType::Box, {0, 0, 0}, Vec3(2), Color(1, 0, 0));  // front face 9 m away
  render->settings.fogColor = Color(0, 0, 1);
  // In the last case the fog's share at 9 m is (9 - 5) / (15 - 5) = 0.4, which leaves 0.6 of the
  // red. Shown values go with the square root of the linear ones: 255 * sqrt(0.6) is 198 and 255 *
  // sqrt(0.4) is 161.
  const struct {
    bool fog;
    float start, end;
    Rgb expected;
  } cases[] = {
      {false, 5, 15, kRed},
      {true, 10, 20, kRed},          // not there yet
      {true, 2, 8, kBlue},           // all fog beyond the end
      {true, 5, 15, {198, 0, 161}},  // 60% of the way: mixed in linear light, shown as picked
  };
  for (const auto& c : cases) {
    render->settings.fog = c.fog;
    render->settings.fogStartDistance = c.start;
    render->settings.fogEndDistance = c.end;
    Rgb got = Centre(Frame());
    EXPECT_TRUE(Near(got, c.expected)) << c.fog << " " << c.start << "-" << c.end << ": " << got;
  }
  // The fog colour changes at once.
  render->settings.fogColor = Color(0, 1, 0);
  // With the end at 8 m the face at 9 m is wholly fogged, so the pixel is the fog's colour itself.
  render->settings.fogStartDistance = 2;
  render->settings.fogEndDistance = 8;
  EXPECT_TRUE(Near(Centre(Frame()), kGreen));
}

// The camera looks level, so the centre is the horizon and row 2 is as high as it sees. That is
// still short of the zenith, so the test asks for clearly more blue there and not for the pure top
// colour. The green background belongs to no part of the sky and gives away the fallback.
TEST_F(SceneRender, TheSkyboxShowsUnlessSwitchedOff) {
  Camera* cam = AddCamera({0, 0, 0}, {0, 0, 10});
  cam->clearFlags = CameraClear::Skybox;
  cam->backgroundColor = Color(0, 1, 0);
  render->settings.skyTopColor = Color(0, 0, 1);
  render->settings.skyHorizonColor = Color(1, 0, 0);
  render->settings.skyBottomColor = Color(1, 0, 0);
  Image img = Frame();
  Rgb horizon = Centre(img), high = At(img, kWidth / 2, 2);
  EXPECT_GT(horizon.r, 200) << horizon;
  EXPECT_GT(high.b, horizon.b + 40) << high;  // towards the zenith
  render->settings.skybox = false;
  EXPECT_TRUE(Near(Centre(Frame()), kGreen));  // the camera's background instead
  render->settings.fog = true;
  render->settings.fogColor = Color(0, 0, 1);
  EXPECT_TRUE(Near(Centre(Frame()), kBlue));  // under fog, the fog's colour
}

// No light is added and the box is white, so a face shows the ambient colour that reaches it. The
// gradient gives the upward face the sky colour and the upright one the equator colour; flat mode
// gives both the sky colour.
TEST_F(SceneRender, AmbientLightIsFlatOrComesFromTheSkyAbove) {
  Camera* cam = AddCamera({0, 4, -6}, {0, 0, 0});
  Shape(PrimitiveType::Box, {0, 0, 0}, Vec3(2), Color::White(), /*unlit=*/false);
  render->settings.ambientSkyColor = Color(1, 0, 0);
  render->settings.ambientEquatorColor = Color(0, 1, 0);
  render->settings.ambientGroundColor = Color(0, 0, 1);
  // Centres of the two faces that a camera in front and above can see.
  const Vec3 top(0, 1, 0), front(0, 0, -1);
  render->settings.ambientMode = AmbientMode::Gradient;
  Image img = Frame();
  EXPECT_TRUE(Near(At(img, PixelOf(*cam, top)), kRed)) << At(img, PixelOf(*cam, top));
  EXPECT_TRUE(Near(At(img, PixelOf(*cam, front)), kGreen)) << At(img, PixelOf(*cam, front));
  render->settings.ambientMode = AmbientMode::Flat;
  img = Frame();
  EXPECT_TRUE(Near(At(img, PixelOf(*cam, top)), kRed));
  EXPECT_TRUE(Near(At(img, PixelOf(*cam, front)), kRed));
}

TEST_F(SceneRender, TheSunLightsTheFacesTurnedToIt) {
  Camera* cam = AddCamera({0, 4, -6}, {0, 0, 0});
  Shape(PrimitiveType::Box, {0, 0, 0}, Vec3(2), Color::White(), false);
  Darkness();
  // A light shines along its own +Z, which a yaw of 180 turns to -Z. That strikes the face looking
  // to +Z, away from the camera.
  Light* sun = Sun({0, 180, 0});  // shining along -Z, onto the back face only
  const Vec3 top(0, 1, 0), front(0, 0, -1);
  Image img = Frame();
  EXPECT_TRUE(Near(At(img, PixelOf(*cam, front)), kBlack));
  // Pitched by 90 degrees the light meets the top squarely, for full white, and only grazes the
  // front, which stays black.
  sun->transform()->SetEulerAngles({90, 0, 0});  // straight down
  img = Frame();
  EXPECT_TRUE(Near(At(img, PixelOf(*cam, top)), {255, 255, 255}));
  EXPECT_TRUE(Near(At(img, PixelOf(*cam, front)), kBlack));
  sun->color = Color(1, 0, 0);
  // The square root of 0.25 is 0.5, and half of 255 rounds to 128.
  sun->intensity = 0.25f;  // a quarter of the light: half as bright as picked
  img = Frame();
  EXPECT_TRUE(Near(At(img, PixelOf(*cam, top)), {128, 0, 0})) << At(img, PixelOf(*cam, top));
}

TEST_F(SceneRender, ShadowsFollowTheQualityLevelFromTheNextFrame) {
  Camera* cam = AddCamera({0, 12, -8}, {0, 0, 2});
  Shape(PrimitiveType::Box, {0, -0.5f, 0}, {30, 1, 30}, Color::White(), false);  // the floor, top at 0
  Shape(PrimitiveType::Box, {0, 2, 0}, {2, 4, 2}, Color::White(), false);        // a post
  render->settings.ambientMode = AmbientMode::Flat;
  render->settings.ambientSkyColor = Color(0.3f, 0.3f, 0.3f);
  Sun({30, 0, 0}, Color::White(), /*shadows=*/true);  // low, from behind the post, along +Z
  // The post is 4 m high and the sun stands at 30 degrees, so the shadow runs 4 / tan(30) = 6.9 m
  // beyond the post's far side at z = 1, to about z = 7.9. The first point lies in it; the second
  // is as far back but 5 m to the side.
  const Vec3 shaded(0, 0, 6), open(5, 0, 6);
  render->SetQualityLevel(2);
  Image img = Frame();
  EXPECT_LT(Brightness(At(img, PixelOf(*cam, shaded))) + 150, Brightness(At(img, PixelOf(*cam, open))))
      << At(img, PixelOf(*cam, shaded)) << " " << At(img, PixelOf(*cam, open));
  EXPECT_EQ(render->lastFrame().sceneWidth, kWidth);

  // Changed between two frames with the scene untouched: the very next picture must have both
  // points alike.
  render->SetQualityLevel(0);  // no shadows, half resolution
  img = Frame();
  EXPECT_TRUE(Near(At(img, PixelOf(*cam, shaded)), At(img, PixelOf(*cam, open))))
      << At(img, PixelOf(*cam, shaded)) << " " << At(img, PixelOf(*cam, open));
  EXPECT_EQ(render->lastFrame().sceneWidth, kWidth / 2);
  EXPECT_EQ(img.width, kWidth);  // the picture keeps its size
}

// Level 7 becomes the last one and -1 the first. The count of 2 also means that neither setting up
// the engine nor anything else warned.
TEST_F(SceneRender, AQualityLevelThatDoesNotExistIsClampedWithAWarning) {
  render->SetQualityLevel(7);
  EXPECT_EQ(render->qualityLevel(), render->qualityLevelCount() - 1);
  render->SetQualityLevel(-1);
  EXPECT_EQ(render->qualityLevel(), 0);
  EXPECT_EQ(warnings.size(), 2u);
}

// The lamp hangs 1 m above the origin, well within its range of 4. The point at x = 6 is sqrt(36 +
// 1) = 6.1 m away, still on the floor but out of reach, and with black ambient light it must be
// quite dark.
TEST_F(SceneRender, PointLightsReachAsFarAsTheirRange) {
  Camera* cam = AddCamera({0, 10, -6}, {0, 0, 0});
  Shape(PrimitiveType::Box, {0, -0.5f, 0}, {30, 1, 30}, Color::White(), false);
  Darkness();
  GameObject* lamp = engine->CreateObject("lamp");
  lamp->transform()->SetPosition({0, 1, 0});
  auto* l = lamp->AddComponent<Light>();
  l->type = LightType::Point;
  l->range = 4;
  Image img = Frame();
  EXPECT_GT(Brightness(At(img, PixelOf(*cam, {0, 0, 0}))), 300);
  EXPECT_TRUE(Near(At(img, PixelOf(*cam, {6, 0, 0})), kBlack));
  l->SetEnabled(false);
  EXPECT_TRUE(Near(At(Frame(), PixelOf(*cam, {0, 0, 0})), kBlack));
}

// A black surface in the dark can show nothing but its emission, so the first frame must be pure
// green.
TEST_F(SceneRender, EmissionGlowsInTheDarkAndTransparencyBlends) {
  AddCamera({0, 0, -5}, {0, 0, 0});
  Darkness();
  GameObject* item = Shape(PrimitiveType::Box, {0, 0, 0}, Vec3(1), Color::Black(), false);
  item->GetComponent<MeshRenderer>()->material.emission = Color(0, 1, 0);
  EXPECT_TRUE(Near(Centre(Frame()), kGreen));

  // Replacing the whole material drops the emission as well, and unlit has to be set anew for the
  // blue to show in the dark.
  item->GetComponent<MeshRenderer>()->material = MakeMaterial(Color(0, 0, 1));
  item->GetComponent<MeshRenderer>()->material.unlit = true;
  // Stands between the camera and the blue box, from z = -2 to -1, with an alpha of 0.5.
  GameObject* glass = Shape(PrimitiveType::Box, {0, 0, -1.5f}, Vec3(1), Color(1, 0, 0, 0.5f));
  glass->GetComponent<MeshRenderer>()->material.blend = BlendMode::Transparent;
  // Half red over half blue. The mix is made on shown values, not in linear light, or both
  // channels would come out near 180.
  EXPECT_TRUE(Near(Centre(Frame()), {128, 0, 128}));
  glass->GetComponent<MeshRenderer>()->material.blend = BlendMode::Additive;
  // Adding keeps the blue behind at its full 255 and puts half of the red on top.
  EXPECT_TRUE(Near(Centre(Frame()), {128, 0, 255}));
}

// One path names a missing file, the other climbs out of the assets folder. The second box is
// hidden behind the first, yet its texture is looked up and reported too.
TEST_F(SceneRender, ATextureThatCannotBeReadIsNamedOnceAndTheColourShows) {
  AddCamera({0, 0, -5}, {0, 0, 0});
  render->textures().assetsDir = "/nonexistent-assets";
  GameObject* box = Shape(PrimitiveType::Box, {0, 0, 0}, Vec3(2), Color(1, 0, 0));
  GameObject* other = Shape(PrimitiveType::Box, {0, 0, 5}, Vec3(2), Color(1, 0, 0));
  box->GetComponent<MeshRenderer>()->material.texture = "textures/brick.png";
  other->GetComponent<MeshRenderer>()->material.texture = "../outside.png";
  EXPECT_TRUE(Near(Centre(Frame()), kRed));
  // Another frame with the same materials: the count below would be 4 if the faults were told
  // again.
  Frame();
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[0].find("/nonexistent-assets/textures/brick.png: no such file"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[1].find("'../outside.png'"), std::string::npos) << warnings[1];
}

}  // namespace
}  // namespace engine::testing
