// Where the player comes into a location, and what the van does when the
// scene starts and when it leaves.

#include <gtest/gtest.h>

#include "GameplayFixture.h"
#include "engine/physics/BoxCollider.h"
#include "game/gameplay/GameplayControllerCaseta.h"
#include "game/gameplay/GameplayControllerNeighborhood.h"
#include "game/gameplay/PlayerSceneController.h"
#include "game/gameplay/VanSceneBehaviour.h"
#include "game/player/PlayerController.h"
#include "game/world/DoubleDoor.h"

namespace velorin::test {
namespace {

// What a location holds for its start: a floor, the start point, the van
// (turned, its seat inside) with its rear double door, the placement.
struct Location {
  GamePlayController* controller = nullptr;
  engine::Transform* start = nullptr;
  engine::Transform* seat = nullptr;
  // Raw pointers into the loaded scene: use a Location only until the next load replaces that
  // scene's objects.
  VanSceneBehaviour* van = nullptr;
  DoubleDoor* rearDoor = nullptr;
};

class ArrivalAndDeparture : public GameplayFixture {
 protected:
  void SetUp() override {
    GameplayFixture::SetUp();
    // Has to come after the base SetUp, which creates the engine that the physics and the game's
    // templates are installed into.
    InstallGameWorld();
    // Requests are kept for the whole test and not cleared between loads, so a count taken after a
    // second load includes the sounds of the first.
    audio->playRequested.AddListener([this](const engine::SoundRequest& r) { sounds.push_back(r); });
  }

  void Furnish(GamePlayController& c, Location& l) {
    engine::GameObject* floor = engine->CreateObject("Floor");
    floor->transform()->SetPosition({0, -0.5f, 0});
    floor->AddComponent<engine::BoxCollider>()->size = {30, 1, 30};
    l.start = engine->CreateObject("PlayerStart")->transform();
    l.start->SetPosition({0, 0.65f, 0});
    engine::GameObject* van = engine->CreateObject("Van");
    // Switched off while it is being built, so that the van's behaviour wakes at the
    // SetActive(true) below, with its seat and door already assigned.
    van->SetActive(false);
    van->transform()->SetPosition({6, 0, -3});
    van->transform()->SetEulerAngles({0, 90, 0});
    l.seat = engine->CreateObject("VanSeat", van->transform())->transform();
    l.seat->SetLocalPosition({0, 1.25f, 0.5f});
    // The van's 90 degrees and the seat's 180 add up to 270, so the seat faces along world x while
    // the start point, left unturned, faces along z. The facing check can therefore tell the two
    // points apart, as the position check does.
    l.seat->SetLocalEulerAngles({0, 180, 0});
    engine::GameObject* left = engine->CreateObject("RearDoor.L", van->transform());
    engine::GameObject* right = engine->CreateObject("RearDoor.R", van->transform());
    // Each wing carries its own DoubleDoor that refers to both wings, but the van is handed only
    // the left one; that is the door whose state the tests read.
    for (engine::GameObject* wing : {left, right}) {
      auto* d = wing->AddComponent<DoubleDoor>();
      d->door1 = left->transform();
      d->door2 = right->transform();
      d->startingState = ContainerState::OPENED;
    }
    l.rearDoor = left->GetComponent<DoubleDoor>();
    l.van = van->AddComponent<VanSceneBehaviour>();
    l.van->playerStartPosition = l.seat;
    l.van->door = l.rearDoor;
    van->SetActive(true);
    c.van_gameplay = van;
    // The placement is told of the start point alone. The seat can be reached only through the
    // van's playerStartPosition, so a player found on the seat got there by way of the van.
    engine->CreateObject("PlayerPlacement")->AddComponent<PlayerSceneController>()->startPosition = l.start;
  }

  template <typename T>
  Location Load(int buildIndex) {
    Location l;
    // The lambda may capture the local by reference because LoadScene builds the scene and drops
    // its populate callback before it returns.
    l.controller = &LoadScene<T>(buildIndex, [&](T& c) { Furnish(c, l); });
    return l;
  }
  // The neighbourhood and the shed with their own controllers.
  Location LoadLocation(int buildIndex) {
    if (buildIndex == 3) return Load<GameplayControllerNeighborhood>(buildIndex);
    if (buildIndex == 4) return Load<GameplayControllerCaseta>(buildIndex);
    return Load<GamePlayController>(buildIndex);
  }

  int Played(const std::string& group) const {
    return int(std::count_if(sounds.begin(), sounds.end(), [&](const auto& s) { return s.group == group; }));
  }

  std::vector<engine::SoundRequest> sounds;
};

TEST_F(ArrivalAndDeparture, ThePlayerStartsOnTheVansSeatUnlessInTheNeighbourhoodOrCaughtIntoTheShed) {
  struct Case {
    const char* what;
    int scene;
    int previous;
    bool caught;
    bool onSeat;
  };
  const Case cases[] = {
      {"a new game in the neighbourhood", 3, 2, false, false},
      {"back in the neighbourhood by van", 3, 5, false, false},
      {"caught in the neighbourhood", 3, 3, true, false},
      {"into the shed after a capture", 4, 7, true, false},
      {"into the shed by van", 4, 5, false, true},
      {"into the cafeteria by van", 5, 4, false, true},
      {"into the park by van", 7, 6, false, true},
  };
  for (const Case& c : cases) {
    // The previous scene and the capture flag are set before the load, since the player has
    // already been put in place when LoadLocation returns.
    SCOPED_TRACE(c.what);
    transitions->previousScene = c.previous;
    game->playerCatched = c.caught;
    Location l = LoadLocation(c.scene);
    PlayerController* player = PlayerController::instance;
    ASSERT_NE(player, nullptr);
    const engine::Transform* expected = c.onSeat ? l.seat : l.start;
    EXPECT_LT(glm::length(player->transform()->position() - expected->position()), 1e-3f);
    // Both vectors have unit length, so a dot product above 0.999 allows a turn of about 2.5
    // degrees.
    EXPECT_GT(glm::dot(player->transform()->forward(), expected->forward()), 0.999f) << "facing the point's way";
    EXPECT_FALSE(player->gameObject()->activeSelf()) << "inactive while it is put in place";
    // LoadScene has already stepped one frame and time advances in whole frames, so the measured
    // wait can miss the delay by a frame; 1.5 frames, or 25 ms, covers that.
    double woke = StepUntil([&] { return player->gameObject()->activeSelf(); }, 1);
    EXPECT_NEAR(woke, PlayerSceneController::kActivationDelay, 1.5 * kFrame);
  }
}

TEST_F(ArrivalAndDeparture, TheVanPlaysItsMusicOnceAtTheStartExceptInTheNeighbourhood) {
  transitions->previousScene = 5;
  LoadLocation(3);
  engine->RunFor(1);
  // The single request expected after the next load can be put down to the cafeteria only because
  // this count is still zero.
  EXPECT_EQ(Played(VanSceneBehaviour::kMusicGroup), 0) << "the neighbourhood's van is parked";

  Location cafeteria = LoadLocation(5);
  engine->RunFor(1);
  // An ASSERT, because the iterator found below is dereferenced and would be the end of the list
  // if no music had been requested.
  ASSERT_EQ(Played(VanSceneBehaviour::kMusicGroup), 1);
  const auto music = std::find_if(sounds.begin(), sounds.end(),
                                  [](const auto& s) { return s.group == VanSceneBehaviour::kMusicGroup; });
  EXPECT_LT(glm::length(music->point - cafeteria.van->transform()->position()), 1e-3f) << "at the van";
}

TEST_F(ArrivalAndDeparture, LeavingByVanShutsItsOpenRearDoors) {
  transitions->previousScene = 4;
  Location l = LoadLocation(5);
  // Checked first, because a door that was not open on arrival would make the closing below prove
  // nothing.
  ASSERT_EQ(l.rearDoor->state, ContainerState::OPENED);
  // No frame is stepped between this call and the check, so the door has to start closing inside
  // the call itself.
  l.controller->OnNewLocationSelected(GameScene::PARQUE);
  EXPECT_EQ(l.rearDoor->state, ContainerState::CLOSING) << "as the departure begins";
}

}  // namespace
}  // namespace velorin::test
