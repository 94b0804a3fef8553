/*
 * Checks that a navigation mesh read back from a file equals one built from the geometry, and that
 * a damaged or outdated file is not used. The plain tests drive NavMeshBuilder directly: geometry
 * and links go in, a NavMeshBake comes out, passes through a file and is assembled into a mesh
 * again. The BakedScene tests take the same path through a surface in a running engine, where the
 * scene's name leads to the file. One key covers settings and geometry and another covers links,
 * so a changed link costs a few tiles and not the whole bake.
 */
#include <cstring>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "NavFixture.h"
#include "engine/navigation/NavMeshBake.h"
#include "engine/navigation/NavMeshBakeStore.h"
#include "engine/navigation/NavMeshBuilder.h"

namespace engine::testing {
namespace {

// The process id keeps test runs side by side apart, and the name does so for tests within one
// run. Clearing the directory first means a file left by an earlier process with the same id
// cannot be mistaken for a fresh one.
std::string TempDir(const std::string& name) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("velorin-navbake-" + std::to_string(::getpid()) + "-" + name);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}

// Two rooms joined by a doorway at x 7, z 2..4, and a block in room B
// reached only by a ladder.
void TwoRoomsGeometry(NavInputGeometry& g, float dividerX = 7.0f) {
  auto box = [&](Vec3 lo, Vec3 hi) { g.AddBox(Mat4(1.0f), (lo + hi) * 0.5f, hi - lo); };
  box({0, -0.2f, 0}, {14, 0, 6});
  // Both halves of the wall follow dividerX, so the doorway keeps its 2 m width wherever the wall
  // stands; 7.5 puts it at x 7.4 to 7.6.
  box({dividerX - 0.1f, 0, 0}, {dividerX + 0.1f, 2.5f, 2});
  box({dividerX - 0.1f, 0, 4}, {dividerX + 0.1f, 2.5f, 6});
  box({11, 0, 0}, {14, 3, 6});
}

NavLinkDesc LadderUpTheBlock() {
  NavLinkDesc l;
  // The block's face is at x 11. Each end keeps 0.6 m away from it, 10.4 below and 11.6 on top,
  // because the mesh leaves out a strip along walls and edges for the agent's radius.
  l.start = {10.4f, 0, 3};
  l.end = {11.6f, 3, 3};
  l.kind = NavLinkKind::Ladder;
  return l;
}

NavPath Walk(const NavMesh& mesh, const Vec3& from, const Vec3& to) {
  dtQueryFilter f;
  f.setIncludeFlags(std::uint16_t(kNavFlagWalk | kNavFlagLink | kNavFlagCrouch));
  f.setExcludeFlags(kNavFlagDisabled);
  return mesh.FindPath(from, to, f);
}

TEST(NavMeshBake, AMeshFromAStoredBakeMatchesABuiltOneAndStillTakesCutsAndLinks) {
  Log::SetConsole(false);
  NavMeshBuilder builder;
  TwoRoomsGeometry(builder.geometry());
  builder.AddLink(LadderUpTheBlock());
  std::string error;
  std::unique_ptr<NavMesh> built = builder.Build(error);
  ASSERT_TRUE(built) << error;

  NavMeshBake bake;
  ASSERT_TRUE(builder.BuildLayers(bake, error)) << error;
  const std::string file = TempDir("roundtrip") + "/rooms.navmesh";
  ASSERT_TRUE(WriteNavMeshBake(file, bake, error)) << error;
  NavMeshBake read;
  ASSERT_TRUE(ReadNavMeshBake(file, read, error)) << error;
  // The builder was left at its default settings, so the key computed from a default
  // NavMeshSettings has to match the one read back.
  EXPECT_EQ(read.key, NavBakeKey(NavMeshSettings{}, builder.geometry()));
  std::unique_ptr<NavMesh> baked = NavMeshBuilder::Assemble(NavMeshSettings{}, read, builder.links(), error);
  ASSERT_TRUE(baked) << error;

  EXPECT_EQ(baked->polyCount(), built->polyCount());
  const Vec3 roomA{3, 0, 3}, blockTop{12.5f, 3, 3};
  NavPath path = Walk(*baked, roomA, blockTop);
  ASSERT_TRUE(path.found) << "the doorway and the ladder link should lead up the block";
  EXPECT_NEAR(path.corners.back().y, 3.0f, 0.3f);

  // A closed door in the doorway: the stored layers are re-cut at run time.
  dtObstacleRef door = 0;
  ASSERT_EQ(baked->AddBoxObstacle({7, 1, 3}, {0.4f, 1, 1.3f}, 0, door), NavMesh::ObstacleResult::Added);
  // The cut is complete only when Update returns true; a query made sooner could still go through
  // the doorway.
  while (!baked->Update(64)) {
  }
  EXPECT_FALSE(Walk(*baked, roomA, {9, 0, 3}).found);
  ASSERT_TRUE(baked->RemoveObstacle(door));
  while (!baked->Update(64)) {
  }
  EXPECT_TRUE(Walk(*baked, roomA, {9, 0, 3}).found);
}

// Every tile of the two meshes, byte for byte as Detour holds them: the same
// polygons under the same references.
void ExpectSameTiles(const NavMesh& a, const NavMesh& b) {
  const dtNavMesh& da = a.detour();
  const dtNavMesh& db = b.detour();
  ASSERT_EQ(da.getMaxTiles(), db.getMaxTiles());
  int tiles = 0;
  for (int i = 0; i < da.getMaxTiles(); ++i) {
    const dtMeshTile* ta = da.getTile(i);
    const dtMeshTile* tb = db.getTile(i);
    // Asserted before the memcmp, which would otherwise read past the shorter tile.
    ASSERT_EQ(ta->dataSize, tb->dataSize) << "tile " << i;
    ASSERT_EQ(ta->salt, tb->salt) << "tile " << i;
    // An unused slot has no data to compare.
    if (ta->dataSize == 0) continue;
    ++tiles;
    EXPECT_EQ(std::memcmp(ta->data, tb->data, std::size_t(ta->dataSize)), 0) << "tile " << i;
  }
  // Two empty meshes would agree on everything above.
  EXPECT_GT(tiles, 0);
}

TEST(NavMeshBake, StoredTilesAreAddedAsTheyWouldBeMadeAndOnlyTilesWithChangedLinksAreMadeAgain) {
  Log::SetConsole(false);
  NavMeshBuilder builder;
  TwoRoomsGeometry(builder.geometry());
  builder.AddLink(LadderUpTheBlock());
  std::string error;
  NavMeshBake bake;
  ASSERT_TRUE(builder.BuildBake(bake, error)) << error;
  EXPECT_EQ(bake.tiles.size(), bake.layers.size()) << "every layer is stored, empty or not";
  const std::string file = TempDir("tiles") + "/rooms.navmesh";
  ASSERT_TRUE(WriteNavMeshBake(file, bake, error)) << error;
  NavMeshBake read;
  ASSERT_TRUE(ReadNavMeshBake(file, read, error)) << error;
  EXPECT_EQ(read.linksKey, NavLinksKey(builder.links()));

  std::unique_ptr<NavMesh> built = builder.Build(error);
  ASSERT_TRUE(built) << error;
  EXPECT_EQ(built->tilesMadeAtLoad(), int(bake.layers.size())) << "a build without stored tiles makes each";
  const NavMeshSettings settings;
  std::unique_ptr<NavMesh> baked = NavMeshBuilder::Assemble(settings, read, builder.links(), error);
  ASSERT_TRUE(baked) << error;
  // Neither geometry nor links have changed since the bake, so no tile needs making.
  EXPECT_EQ(baked->tilesMadeAtLoad(), 0);
  ExpectSameTiles(*baked, *built);

  // The ladder moved along the block's foot since the bake, and one more
  // disabled: the tiles holding their starts are made again, with them.
  NavMeshBuilder changed;
  TwoRoomsGeometry(changed.geometry());
  NavLinkDesc moved = LadderUpTheBlock();
  // Shifts the ladder from z 3 to 1.5 at both ends.
  moved.start.z = moved.end.z = 1.5f;
  changed.AddLink(moved);
  NavLinkDesc off = LadderUpTheBlock();
  off.start = {12.5f, 3, 5};
  off.end = {12.5f, 3, 1};
  off.enabled = false;
  changed.AddLink(off);
  std::unique_ptr<NavMesh> rebuilt = changed.Build(error);
  ASSERT_TRUE(rebuilt) << error;
  // Old bake, new links. A tile that wrongly kept the ladder in its former place would differ from
  // the full rebuild in the byte comparison below.
  std::unique_ptr<NavMesh> patched = NavMeshBuilder::Assemble(settings, read, changed.links(), error);
  ASSERT_TRUE(patched) << error;
  EXPECT_GT(patched->tilesMadeAtLoad(), 0);
  // More than none and fewer than all: some tiles were made again and the others came from the
  // bake.
  EXPECT_LT(patched->tilesMadeAtLoad(), int(bake.layers.size()));
  ExpectSameTiles(*patched, *rebuilt);
}

TEST(NavMeshBake, TheKeyFollowsTheGeometryButNotItsLastBit) {
  NavInputGeometry a, b, moved;
  TwoRoomsGeometry(a);
  // Floats near 7 lie about 4.8e-7 apart, so 1e-5 is some twenty steps and survives the addition.
  // The keys agree because the key is coarser than that, not because the inputs are equal.
  TwoRoomsGeometry(b, 7.0f + 1e-5f);
  TwoRoomsGeometry(moved, 7.5f);
  EXPECT_EQ(NavBakeKey({}, a), NavBakeKey({}, b));
  EXPECT_NE(NavBakeKey({}, a), NavBakeKey({}, moved));
  NavMeshSettings wider;
  // The geometry stays the same here, so only the settings can change the key.
  wider.agentRadius = 0.5f;
  EXPECT_NE(NavBakeKey({}, a), NavBakeKey(wider, a));
}

TEST(NavMeshBake, DamagedFilesAreRefusedWithAReason) {
  NavMeshBuilder builder;
  TwoRoomsGeometry(builder.geometry());
  NavMeshBake bake;
  std::string error;
  ASSERT_TRUE(builder.BuildLayers(bake, error)) << error;
  const std::string dir = TempDir("damaged");
  ASSERT_TRUE(WriteNavMeshBake(dir + "/good.navmesh", bake, error)) << error;
  std::ifstream in(dir + "/good.navmesh", std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

  std::string flipped = good;
  // Flipping a single bit with xor is sure to change the byte, whatever its value was.
  flipped[good.size() / 2] = char(flipped[good.size() / 2] ^ 0x40);
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"another kind of file", "{\"kind\": \"scene\"}"},
      {"cut short", good.substr(0, good.size() / 3)},
      {"one byte changed", flipped},
  };
  for (const auto& c : cases) {
    const std::string file = dir + "/bad.navmesh";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is read. Truncating removes the bytes of the case before.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
    NavMeshBake read;
    // Cleared so that a reason found below was given for this case and not the last.
    error.clear();
    EXPECT_FALSE(ReadNavMeshBake(file, read, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    // A refused file must not leave a half-filled bake behind.
    EXPECT_TRUE(read.layers.empty()) << c.what;
  }
  NavMeshBake none;
  EXPECT_FALSE(ReadNavMeshBake(dir + "/missing.navmesh", none, error));

  // Whole and summed, but a stored tile says it is another one.
  NavMeshBake tiles;
  ASSERT_TRUE(builder.BuildBake(tiles, error)) << error;
  ASSERT_FALSE(tiles.tiles.empty());
  // The tiles are altered before writing, so the file's own sum fits its contents and the refusal
  // has to come from checking the tile's position against its data. Empty tiles hold no data to
  // disagree with.
  for (NavBakedTile& t : tiles.tiles)
    if (!t.data.empty()) t.x += 1;
  ASSERT_TRUE(WriteNavMeshBake(dir + "/misplaced.navmesh", tiles, error)) << error;
  NavMeshBake misplaced;
  EXPECT_FALSE(ReadNavMeshBake(dir + "/misplaced.navmesh", misplaced, error));
  EXPECT_NE(error.find("damaged"), std::string::npos) << error;
}

// A scene of its own name, so that its surface finds its baked file.
struct BakedScene : NavTest {
  // The base fixture's objects are not part of a named scene, so they are destroyed and the loader
  // makes new ones. Until LoadRooms has run, level and surface point at destroyed components and
  // must not be used.
  void SetUp() override {
    NavTest::SetUp();
    GameObject::Destroy(surface->gameObject());
    GameObject::Destroy(level->gameObject());
    assets = TempDir("scene");
    engine->AddSystem(std::make_unique<NavMeshBakeStore>(assets));
    engine->scenes().Register(1, "Rooms", [this](Scene&) {
      // Assigned before Floor and Wall, which append to whatever level points at.
      level = engine->CreateObject("level")->AddComponent<NavGeometrySource>();
      Floor(0, 0, 14, 6);
      Wall(6.9f, 0, 7.1f, 2);
      Wall(6.9f, 4, 7.1f, 6);
      surface = engine->CreateObject("navmesh")->AddComponent<NavMeshSurface>();
      return true;
    });
  }
  void LoadRooms() {
    engine->scenes().LoadScene(1);
    // Gives the load and the surface's Start time to run, so that the mesh is there on return.
    Frames(2);
  }
  int BakeWarnings() const {
    // Counts only messages that name both the file and the command to bake it, so an unrelated
    // warning does not disturb the tests.
    int n = 0;
    for (const std::string& p : problems)
      if (p.find("navmeshes/Rooms.navmesh") != std::string::npos &&
          p.find(NavMeshBakeStore::kRebakeCommand) != std::string::npos)
        ++n;
    return n;
  }
  std::string assets;
};

TEST_F(BakedScene, WithoutABakedFileTheMeshIsBuiltAtLoadWithOneWarning) {
  LoadRooms();
  ASSERT_TRUE(surface->mesh());
  EXPECT_FALSE(surface->loadedFromBake());
  EXPECT_EQ(BakeWarnings(), 1);
  EXPECT_TRUE(Query({3, 0, 3}, {11, 0, 3}).found);
  // Looks for the file a second time and again finds none.
  surface->Rescan();
  EXPECT_EQ(BakeWarnings(), 1) << "a rescan should not warn again";
  std::string detail;
  EXPECT_EQ(surface->CheckBake(detail), NavMeshSurface::BakeState::Missing);
}

TEST_F(BakedScene, ABakedFileIsUsedUntilTheSceneChangesThenItIsStale) {
  LoadRooms();
  std::string error;
  ASSERT_TRUE(surface->Bake(error)) << error;
  ASSERT_TRUE(std::filesystem::exists(assets + "/navmeshes/Rooms.navmesh"));
  std::string detail;
  EXPECT_EQ(surface->CheckBake(detail), NavMeshSurface::BakeState::Fresh) << detail;
  // Baking writes the file; the rescan is what puts the stored mesh to use.
  ASSERT_TRUE(surface->Rescan());
  EXPECT_TRUE(surface->loadedFromBake());
  EXPECT_TRUE(Query({3, 0, 3}, {11, 0, 3}).found);

  // Spans z 1.9 to 4.1 and so overlaps the wall on both sides of the 2 to 4 opening by 0.1 m,
  // leaving no gap.
  Wall(6.9f, 1.9f, 7.1f, 4.1f);  // the doorway walled up
  EXPECT_EQ(surface->CheckBake(detail), NavMeshSurface::BakeState::Stale);
  EXPECT_NE(detail.find("stale"), std::string::npos);
  ASSERT_TRUE(surface->Rescan());
  // The rescan still succeeds, because a stale bake makes the surface build from the present
  // geometry instead.
  EXPECT_FALSE(surface->loadedFromBake());
  EXPECT_FALSE(Query({3, 0, 3}, {11, 0, 3}).found) << "the stale file must not bring the doorway back";
}

}  // namespace
}  // namespace engine::testing
