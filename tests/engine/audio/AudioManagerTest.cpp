/*
 * Tests the audio manager by what can be heard: sounds are played, the engine is run in fixed
 * frames, and the captured stereo mix is measured. Loudness per channel shows panning, distance
 * and volume, while the strength of single frequencies tells which of several sounds are playing.
 * Most tests call MakeAudio first, and those that need a listener add it afterwards, because
 * MakeListener uses the manager. Tests with their own options or library build the manager
 * themselves and store it in the fixture's `audio` pointer, which Listen relies on; the engine
 * owns the manager.
 */
#include <gtest/gtest.h>

#include "AudioFixture.h"
#include "engine/core/Transform.h"

namespace engine::testing {
namespace {

using AudioManagerTest = AudioTest;

struct PanCase {
  const char* what;
  Vec3 source;
  float listenerYaw;
  bool louderRight;
};
// GoogleTest finds this overload by argument type and uses it to print the parameter, so a failing
// case is shown by its description.
void PrintTo(const PanCase& c, std::ostream* os) {
  *os << c.what;
}

// AudioTest is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class Panning : public AudioTest, public ::testing::WithParamInterface<PanCase> {};

TEST_P(Panning, TheNearerEarHearsTheSoundLouder) {
  const PanCase& c = GetParam();
  MakeAudio();
  MakeListener(c.listenerYaw);
  ASSERT_TRUE(audio->PlaySound3DAtPoint("voice", c.source));
  const auto heard = Listen(0.25);
  const double left = Rms(heard, 0), right = Rms(heard, 1);
  // Rules out silence first, so that the comparison below is between sounds and not between two
  // values near zero.
  ASSERT_GT(left + right, 0.01) << "the sound should be audible";
  if (c.louderRight)
    EXPECT_GT(right, 2 * left) << c.what;
  else
    EXPECT_GT(left, 2 * right) << c.what;
}

// The listener looks along +Z with +X on its right. A yaw of 90 turns it to face +X, which puts a
// source at +Z on its left; a yaw of 180 swaps left and right. Each source is about 3 m away, well
// inside the 10 m range of "voice".
INSTANTIATE_TEST_SUITE_P(AudioManager, Panning,
                         ::testing::Values(PanCase{"to the right", {3, 0, 0}, 0, true},
                                           PanCase{"to the left", {-3, 0, 0}, 0, false},
                                           PanCase{"ahead and right", {2, 0, 2}, 0, true},
                                           PanCase{"turned around, +X is on the left", {3, 0, 0}, 180, false},
                                           PanCase{"turned right, ahead is on the left", {0, 0, 3}, 90, false}));

TEST_F(AudioManagerTest, DistanceFadesLinearlyToSilenceAtMaximumDistance) {
  MakeAudio();
  MakeListener();
  // Each distance starts from silence, so only one voice is measured. The capture has two floats
  // per frame, so size / 4 is the middle frame: of 0.2 s, or 8820 frames, only the part from frame
  // 4410 on counts, which leaves out the start of the sound.
  auto loudnessAt = [&](float distance) {
    audio->StopAllSounds();
    audio->PlaySound3DAtPoint("voice", {0, 0, distance});
    const auto heard = Listen(0.2);
    return Rms(heard, 0, heard.size() / 4) + Rms(heard, 1, heard.size() / 4);
  };
  // "voice" fades between 1 m and 10 m. At 0.5 m it is at full loudness, and at 5.5 m it has (10 -
  // 5.5) / (10 - 1) = 0.5 of it. The source is straight ahead, so panning does not change between
  // the distances.
  const double near = loudnessAt(0.5), mid = loudnessAt(5.5), edge = loudnessAt(10), beyond = loudnessAt(25);
  EXPECT_GT(near, 0.1);
  EXPECT_NEAR(mid / near, 0.5, 0.08) << "halfway between 1 m and 10 m";
  EXPECT_LT(edge, 1e-4);
  EXPECT_EQ(beyond, 0.0) << "beyond the maximum distance nothing is heard";
}

TEST_F(AudioManagerTest, StoppingABusSilencesOnlyThatBus) {
  MakeAudio();
  MakeListener();
  audio->PlaySound3DAtPoint("voice", {0, 0, 1});    // 440 Hz on ROD
  audio->PlaySound3DAtPoint("machine", {0, 0, 1});  // 1000 Hz on SFX
  // 0.2 s holds 88 whole cycles of 440 Hz and 200 of 1000 Hz, so neither tone adds noticeably to
  // the strength measured for the other.
  auto before = Listen(0.2);
  EXPECT_GT(ToneStrength(before, 440, kRate), 0.05);
  EXPECT_GT(ToneStrength(before, 1000, kRate), 0.05);

  audio->StopBus("ROD");
  auto after = Listen(0.2);
  EXPECT_LT(ToneStrength(after, 440, kRate), 0.005);
  EXPECT_GT(ToneStrength(after, 1000, kRate), 0.05);
  EXPECT_FALSE(audio->IsSoundGroupPlaying("voice"));
  EXPECT_TRUE(audio->IsSoundGroupPlaying("machine"));
}

TEST_F(AudioManagerTest, StopByGroupAndByHandleLeaveTheOthers) {
  MakeAudio();
  // Two voices of one group, so that stopping by handle can be told from stopping by group: the
  // first must end one of them, the second whatever is left.
  SoundHandle a = audio->PlaySound2D("flat");
  SoundHandle b = audio->PlaySound2D("flat");
  audio->PlaySound2D("machine");
  EXPECT_EQ(audio->PlayingCount("flat"), 2);
  audio->StopSound(a);
  EXPECT_FALSE(audio->IsPlaying(a));
  EXPECT_TRUE(audio->IsPlaying(b));
  audio->StopAllOfSound("flat");
  EXPECT_EQ(audio->PlayingCount("flat"), 0);
  EXPECT_EQ(audio->PlayingCount("machine"), 1);
  audio->StopAllSounds();
  EXPECT_EQ(audio->voiceCount(), 0);
  EXPECT_EQ(Peak(Listen(0.1)), 0.0);
}

TEST_F(AudioManagerTest, PauseHoldsTheSoundWhereItWasAndResumeGoesOn) {
  MakeAudio();
  audio->PlaySound2D("blip");  // 0.5 s long
  engine->RunFor(0.2, kFrame);
  audio->PauseAllSounds();
  // Listening for 1 s is longer than the 0.3 s still to play, so a sound that kept advancing
  // silently would have ended before the check below.
  EXPECT_EQ(Peak(Listen(1.0)), 0.0) << "silent while paused";
  EXPECT_TRUE(audio->IsSoundGroupPlaying("blip")) << "a paused sound has not ended";

  audio->ResumeAllSounds();
  const auto rest = Listen(0.5);
  // q is 11025 frames, a quarter of a second. The first check covers the first 0.125 s, the second
  // everything after 0.375 s: the remaining 0.3 s is over by then, but a sound restarted from its
  // beginning would still be heard until 0.5 s.
  const std::size_t q = std::size_t(0.25 * kRate);
  EXPECT_GT(Rms(rest, 0, 0, q / 2), 0.1) << "the rest plays after resuming";
  EXPECT_EQ(Rms(rest, 0, q + q / 2), 0.0) << "and ends 0.3 s later, not 0.5 s";
  EXPECT_FALSE(audio->IsSoundGroupPlaying("blip"));
}

TEST_F(AudioManagerTest, SoundsStartedWhilePausedPlayButTheListenerPauseHoldsEverything) {
  MakeAudio();
  audio->PlaySound2D("flat");
  audio->PauseAllSounds();
  audio->PlaySound2D("blip");  // a button of the pause window
  EXPECT_GT(ToneStrength(Listen(0.1), 660, kRate), 0.05);

  // The listener pause is separate from PauseAllSounds: it also holds sounds and music started
  // during it, and lifting it must not resume what the other pause stopped. The tones tell them
  // apart: 440 Hz is the paused sound, 660 Hz the blips and 330 Hz the playlist's first song.
  audio->SetListenerPaused(true);
  audio->PlaySound2D("blip");
  audio->playlistController().StartPlaylist("Menu");
  EXPECT_EQ(Peak(Listen(0.2)), 0.0);
  audio->SetListenerPaused(false);
  const auto heard = Listen(0.1);
  EXPECT_GT(ToneStrength(heard, 660, kRate), 0.05);
  EXPECT_GT(ToneStrength(heard, 330, kRate), 0.05) << "music comes back with the listener";
  EXPECT_LT(ToneStrength(heard, 440, kRate), 0.005) << "the sound paused by the pause window stays paused";
}

TEST_F(AudioManagerTest, AnAttachedSoundFollowsItsTransform) {
  MakeAudio();
  MakeListener();
  Transform* rod = engine->CreateObject("rod")->transform();
  rod->SetPosition({3, 0, 0});
  audio->PlaySound3DAtTransform("voice", rod);
  auto heard = Listen(0.2);
  EXPECT_GT(Rms(heard, 1), 2 * Rms(heard, 0));
  // Only the transform moves and no sound is started again. The check after it uses the second
  // half of the capture, so the change from right to left is not measured.
  rod->SetPosition({-3, 0, 0});
  heard = Listen(0.2);
  EXPECT_GT(Rms(heard, 0, heard.size() / 4), 2 * Rms(heard, 1, heard.size() / 4));
}

TEST_F(AudioManagerTest, APlayTellsItsHandleAndThePositionFollowsItsTransform) {
  MakeAudio();
  std::vector<SoundRequest> recorded;
  audio->playRequested.AddListener([&](const SoundRequest& r) { recorded.push_back(r); });
  Transform* rod = engine->CreateObject("rod")->transform();
  rod->SetPosition({3, 0, 0});
  const SoundHandle attached = audio->PlaySound3DAtTransform("voice", rod);
  // "voice" is a spatial group, so here it is the play call, not the group, that makes the sound
  // flat and leaves it without a position.
  const SoundHandle flat = audio->PlaySound2D("voice");
  ASSERT_EQ(recorded.size(), 2u);
  EXPECT_EQ(recorded[0].handle, attached);
  EXPECT_EQ(recorded[1].handle, flat);
  rod->SetPosition({-2, 1, 0});
  Vec3 at{0};
  EXPECT_TRUE(audio->SoundPosition(attached, at));
  EXPECT_EQ(at, Vec3(-2, 1, 0)) << "where its transform is now";
  EXPECT_FALSE(audio->SoundPosition(flat, at)) << "a flat sound has no place";
  audio->StopSound(attached);
  EXPECT_FALSE(audio->SoundPosition(attached, at));
}

TEST_F(AudioManagerTest, StoppingATransformStopsTheSoundsOnItAndItsChildren) {
  MakeAudio();
  GameObject* rod = engine->CreateObject("rod");
  Transform* eyes = engine->CreateObject("eyes", rod->transform())->transform();
  Transform* door = engine->CreateObject("door")->transform();
  audio->PlaySound3DAtTransform("voice", eyes);
  audio->PlaySound3DAtTransform("machine", door);
  // Plays at the rod's place but is not attached to it. It has to survive the stop below, which
  // goes by transform and its children and not by position.
  audio->PlaySound3DAtPoint("voice", rod->transform()->position());
  audio->StopAllSoundsOfTransform(rod->transform());
  EXPECT_EQ(audio->PlayingCount("voice"), 1) << "only the one at a point stays";
  EXPECT_EQ(audio->PlayingCount("machine"), 1);
}

TEST_F(AudioManagerTest, ALoopOnADestroyedObjectEnds) {
  MakeAudio();
  GameObject* van = engine->CreateObject("van");
  audio->PlaySound3DAtTransform("machine", van->transform());
  GameObject::Destroy(van);
  // The loop would not end by itself. The test asks for it to be gone two engine frames after
  // Destroy, not at once.
  engine->Run(2);
  EXPECT_FALSE(audio->IsSoundGroupPlaying("machine"));
}

TEST_F(AudioManagerTest, VolumesMultiply) {
  MakeAudio();
  SoundHandle s = audio->PlaySound2D("flat", 0.5f);  // group 0.5 × factor 0.5
  // Measuring starts at frame 2000, about 0.045 s in, so the beginning of each capture, just after
  // a start or a volume change, does not count.
  const double full = Rms(Listen(0.2), 0, 2000);
  audio->SetMasterVolume(0.5f);
  const double half = Rms(Listen(0.2), 0, 2000);
  EXPECT_NEAR(half / full, 0.5, 0.02);
  // 0.5 × 0.5 = 0.25 although the master volume is 0.5 by now: a sound's own volume does not
  // include the master's.
  EXPECT_FLOAT_EQ(audio->SoundVolume(s), 0.25f);
  audio->SetMasterVolume(1);
  audio->SetBusVolume("SFX", 0.0f);
  audio->PlaySound2D("machine");
  EXPECT_LT(ToneStrength(Listen(0.2), 1000, kRate), 0.001) << "a bus at 0 is silent";
}

TEST_F(AudioManagerTest, ASoundFadeReachesItsTargetAndCallsBackOnce) {
  MakeAudio();
  SoundHandle s = audio->PlaySound2D("flat");
  int calls = 0;
  audio->FadeSound(s, 0.0f, 0.5f, [&] { ++calls; });
  engine->RunFor(0.25, kFrame);
  // Halfway from 0.5 to 0 is 0.25. One frame of 1/60 s moves the fade by about 0.017, so the
  // tolerance of 0.01 does not allow it to be a whole frame off.
  EXPECT_NEAR(audio->SoundVolume(s), 0.25f, 0.01f);
  engine->RunFor(0.5, kFrame);
  EXPECT_EQ(audio->SoundVolume(s), 0.0f);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(audio->IsPlaying(s)) << "a fade to 0 does not stop the sound";
}

TEST_F(AudioManagerTest, AShortSoundEndsByItselfWithoutAnOutputDevice) {
  MakeAudio();
  SoundHandle s = audio->PlaySound2D("blip");
  engine->RunFor(0.4, kFrame);
  EXPECT_TRUE(audio->IsPlaying(s));
  engine->RunFor(0.2, kFrame);
  EXPECT_FALSE(audio->IsPlaying(s));
}

TEST_F(AudioManagerTest, WhenAllVoicesAreBusyTheOldestOneShotGivesWayBeforeAnyLoop) {
  WriteLibrary();
  AudioOptions o;
  o.libraryPath = Path("sounds.json");
  o.silent = true;
  o.mixSilently = true;
  // With three voices, the loop, the blip and the second loop fill every place. "machine" must
  // then take the place of the blip, although the first loop is older.
  o.maxVoices = 3;
  audio = engine->AddSystem(std::make_unique<AudioManager>(*engine, o));
  SoundHandle ambience = audio->PlaySound2D("flat");
  SoundHandle click = audio->PlaySound2D("blip");
  audio->PlaySound2D("flat");
  SoundHandle fourth = audio->PlaySound2D("machine");
  EXPECT_TRUE(audio->IsPlaying(ambience));
  EXPECT_FALSE(audio->IsPlaying(click));
  EXPECT_TRUE(audio->IsPlaying(fourth));
  audio->PlaySound2D("blip");  // only loops left: the oldest of them goes
  EXPECT_FALSE(audio->IsPlaying(ambience));
  EXPECT_EQ(audio->voiceCount(), 3);
}

TEST_F(AudioManagerTest, VoiceLinesUseTheSelectedLanguage) {
  WriteTones();
  WriteFile("sounds.json", R"({ "groups": [ { "name": "rod_talk", "clips": ["a440.wav"], "spatial": false,
                                               "languages": { "Spanish": ["b1000.wav"] } } ] })");
  AudioOptions o;
  o.libraryPath = Path("sounds.json");
  o.silent = true;
  o.mixSilently = true;
  audio = engine->AddSystem(std::make_unique<AudioManager>(*engine, o));
  audio->PlaySound2D("rod_talk");
  EXPECT_GT(ToneStrength(Listen(0.1), 440, kRate), 0.05);
  // The 440 Hz clip lasts 1 s, so if it were left playing it would satisfy the German check at the
  // end by itself.
  audio->StopAllSounds();
  audio->SetLanguage("Spanish");
  audio->PlaySound2D("rod_talk");
  EXPECT_GT(ToneStrength(Listen(0.1), 1000, kRate), 0.05);
  audio->StopAllSounds();
  audio->SetLanguage("German");  // no clips of its own: the default ones
  audio->PlaySound2D("rod_talk");
  EXPECT_GT(ToneStrength(Listen(0.1), 440, kRate), 0.05);
}

TEST_F(AudioManagerTest, UnknownGroupsAndMissingClipsAreLoggedOnceAndPlayNothing) {
  WriteTones();
  // The group is defined but its clip is never written, which gives the second kind of failure
  // next to a name that is not in the library.
  WriteFile("sounds.json", R"({ "groups": [ { "name": "door_open", "clips": ["door_open.ogg"] } ] })");
  AudioOptions o;
  o.libraryPath = Path("sounds.json");
  o.silent = true;
  o.mixSilently = true;
  audio = engine->AddSystem(std::make_unique<AudioManager>(*engine, o));
  std::vector<SoundRequest> recorded;
  audio->playRequested.AddListener([&](const SoundRequest& r) { recorded.push_back(r); });

  EXPECT_FALSE(audio->PlaySound2D("no_such_sound"));
  EXPECT_FALSE(audio->PlaySound2D("no_such_sound"));
  EXPECT_FALSE(audio->PlaySound3DAtPoint("door_open", {1, 2, 3}));
  EXPECT_FALSE(audio->PlaySound3DAtPoint("door_open", {1, 2, 3}));

  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[0].find("'no_such_sound' is not defined in " + Path("sounds.json")), std::string::npos);
  EXPECT_NE(warnings[1].find(Path("door_open.ogg") + " cannot be opened"), std::string::npos);
  // Four calls give two warnings but four requests: listeners are told of a play even when nothing
  // sounds, and `played` tells them so.
  ASSERT_EQ(recorded.size(), 4u);
  EXPECT_EQ(recorded[2].group, "door_open");
  EXPECT_EQ(recorded[2].point, Vec3(1, 2, 3));
  EXPECT_FALSE(recorded[2].played);
}

TEST_F(AudioManagerTest, WithoutAnOutputDeviceOneWarningSaysWhyAndWhatIsDoneInstead) {
  struct Case {
    bool mix;
    const char* done;
    const char* notDone;
  };
  for (const Case& c : {Case{true, "mixing in memory", "unmixed"}, Case{false, "unmixed", "mixing"}}) {
    SCOPED_TRACE(c.done);
    // The engine owns the manager, so replacing the engine destroys it and the old pointer must
    // not be kept. The warnings are cleared after that, so each case counts only those of its own
    // manager.
    audio = nullptr;
    engine = std::make_unique<Engine>();
    warnings.clear();
    WriteLibrary();
    AudioOptions o;
    o.libraryPath = Path("sounds.json");
    o.deviceName = "no such output device";
    o.mixSilently = c.mix;
    audio = engine->AddSystem(std::make_unique<AudioManager>(*engine, o));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("no audio output device could be opened"), std::string::npos);
    EXPECT_NE(warnings[0].find(c.done), std::string::npos) << warnings[0];
    EXPECT_EQ(warnings[0].find(c.notDone), std::string::npos) << warnings[0];
    // Holds in both cases, also for the unmixed one; only the mixed one has output to listen to,
    // hence the condition below.
    EXPECT_TRUE(audio->mixesInMemory());
    if (c.mix) {
      audio->PlaySound2D("blip");
      EXPECT_GT(ToneStrength(Listen(0.1), 660, kRate), 0.05);
    }
  }
}

TEST_F(AudioManagerTest, AHeadlessEngineAlwaysMixesInMemoryWithoutAWarning) {
  audio = nullptr;
  // SetUp has already made an ordinary engine, and headless is an option given at construction, so
  // a new engine is needed. The audio options stay at their defaults except for the library, so
  // being headless is what decides.
  engine.reset();
  EngineOptions eo;
  eo.headless = true;
  engine = std::make_unique<Engine>(eo);
  WriteLibrary();
  AudioOptions o;
  o.libraryPath = Path("sounds.json");
  audio = engine->AddSystem(std::make_unique<AudioManager>(*engine, o));
  EXPECT_TRUE(audio->mixesInMemory());
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(warnings.empty()) << warnings.front();
}

}  // namespace
}  // namespace engine::testing
