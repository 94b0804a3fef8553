/*
 * Plays clips by name on a LegacyAnimation and reads the result from the camera's Z position. The
 * fixture supplies a clip that plays once and a looping one, both linear, so Z tells how far
 * playback has got.
 */
#include <gtest/gtest.h>

#include "../core/EngineFixture.h"
#include "engine/core/Transform.h"
#include "engine/motion/LegacyAnimation.h"

namespace engine::testing {
namespace {

// The clip's length field is left alone, so the length comes from the last key.
AnimationClip Passage(std::string name, float toZ, float length, bool loop) {
  AnimationClip c;
  c.name = std::move(name);
  c.loop = loop;
  c.curves.push_back(ClipCurve{"", ClipProperty::PositionZ, AnimationCurve::Linear(0, 0, length, toZ)});
  return c;
}

class LegacyClips : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    camera = engine->CreateObject("Camera");
    anim = camera->AddComponent<LegacyAnimation>();
    anim->clips = {Passage("ToDesk", 4, 2, false), Passage("Sway", 1, 1, true)};
  }
  float z() const { return camera->transform()->localPosition().z; }
  GameObject* camera = nullptr;
  LegacyAnimation* anim = nullptr;
};

TEST_F(LegacyClips, PlaysANamedClipToItsEndAndHoldsTheLastPose) {
  EXPECT_FLOAT_EQ(anim->ClipLength("ToDesk"), 2.0f);
  ASSERT_TRUE(anim->Play("ToDesk"));
  EXPECT_TRUE(anim->IsPlaying("ToDesk"));
  engine->RunFor(1);
  EXPECT_NEAR(z(), 2.0f, 0.05f);
  // 2.1 s in total, just past the 2 s clip.
  engine->RunFor(1.1);
  EXPECT_FALSE(anim->IsPlaying());
  EXPECT_FLOAT_EQ(z(), 4.0f);
}

TEST_F(LegacyClips, StopLeavesThePoseWhereItIs) {
  anim->Play("ToDesk");
  engine->RunFor(0.5);
  anim->Stop();
  const float at = z();
  engine->RunFor(1);
  EXPECT_FALSE(anim->IsPlaying());
  // Exact equality, since nothing may write the pose after Stop.
  EXPECT_EQ(z(), at);
}

TEST_F(LegacyClips, LoopingClipsKeepPlaying) {
  anim->Play("Sway");
  // 2.25 s is a quarter into the third pass, so Z has started again from 0 and reached 0.25.
  engine->RunFor(2.25);
  EXPECT_TRUE(anim->IsPlaying("Sway"));
  EXPECT_NEAR(z(), 0.25f, 0.05f);
}

TEST_F(LegacyClips, UnknownClipsAreRefusedWithAWarning) {
  EXPECT_FALSE(anim->Play("ToDoor"));
  EXPECT_EQ(anim->ClipLength("ToDoor"), 0.0f);
  EXPECT_FALSE(anim->IsPlaying());
  // One warning from Play and one from ClipLength; asking IsPlaying adds none.
  EXPECT_EQ(warnings.size(), 2u);
}

}  // namespace
}  // namespace engine::testing
