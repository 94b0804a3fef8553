// Physics costs per frame: 1,000 rays against a location's static geometry,
// 100 character moves, and one step of 200 falling bodies.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

using namespace engine;

// A location about the size of the warehouse: 60 x 60 m of uneven ground as
// one triangle mesh, four outer walls, and 200 boxes of walls, shelves and
// furniture inside.
struct Location {
  Location() {
    Log::SetConsole(false);
    engine = std::make_unique<Engine>();
    // The engine takes ownership of the physics world; the pointer kept here is borrowed and lives
    // only as long as the engine does.
    world = engine->AddSystem(std::make_unique<PhysicsWorld>(*engine));
    std::vector<Vec3> v;
    std::vector<std::uint32_t> t;
    const int n = 30;
    const float cell = 2.0f;
    // Rows of 31 vertices along x, 961 in all, centred on the origin. The remainder gives heights
    // from 0 to 0.2 m in 5 cm steps: x=1, z=0 gives 7 % 5 = 2, so 0.1 m.
    for (int z = 0; z <= n; ++z)
      for (int x = 0; x <= n; ++x)
        v.push_back({(float(x) - n / 2.0f) * cell, 0.05f * float((x * 7 + z * 13) % 5), (float(z) - n / 2.0f) * cell});
    for (int z = 0; z < n; ++z)
      for (int x = 0; x < n; ++x) {
        const auto i = std::uint32_t(z * (n + 1) + x);
        // Two triangles per cell, wound so that their normals point up. The first cell gives 0,
        // 31, 1 and 1, 31, 32. The stride n + 1 must match the row length used for the vertices.
        t.insert(t.end(), {i, i + n + 1, i + 1, i + 1, i + n + 1, i + n + 2});
      }
    engine->CreateObject("ground")->AddComponent<MeshCollider>()->SetMesh(v, t);
    const float half = n * cell / 2;
    Wall({0, 2, half}, {2 * half, 4, 0.3f});
    Wall({0, 2, -half}, {2 * half, 4, 0.3f});
    Wall({half, 2, 0}, {0.3f, 4, 2 * half});
    Wall({-half, 2, 0}, {0.3f, 4, 2 * half});
    // The benchmarks go on drawing from this same stream after construction, so an extra draw here
    // also shifts their rays, walkers and bodies.
    Random& r = engine->random(RandomStream::Gameplay);
    for (int i = 0; i < 200; ++i) {
      const Vec3 size(r.Range(0.3f, 4.0f), r.Range(0.3f, 3.0f), r.Range(0.3f, 4.0f));
      // Half the height as y stands each box on y = 0. Centres stay within 28 m of the middle, so
      // even a 4 m box reaches no further than the outer wall's centre line at 30 m. Boxes may
      // overlap one another.
      Wall({r.Range(-half + 2, half - 2), size.y / 2, r.Range(-half + 2, half - 2)}, size);
    }
    // The benchmarks query the world without stepping the engine first, so the positions and sizes
    // set above are brought into it here.
    world->SyncTransforms();
  }
  // The position is the box's centre and the size its full extent, so a wall 4 m high needs y = 2
  // to start at the ground.
  void Wall(const Vec3& pos, const Vec3& size) {
    GameObject* o = engine->CreateObject("wall");
    o->transform()->SetPosition(pos);
    o->AddComponent<BoxCollider>()->size = size;
  }
  std::unique_ptr<Engine> engine;
  PhysicsWorld* world = nullptr;
};

void BM_Raycasts1000(benchmark::State& state) {
  Location loc;
  Random& r = loc.engine->random(RandomStream::Gameplay);
  // Rays are drawn up front so that the timed loop holds no random number generation, and every
  // iteration casts the same 1,000.
  std::vector<std::pair<Vec3, Vec3>> rays;
  for (int i = 0; i < 1000; ++i) {
    const float yaw = r.Range(0.0f, 360.0f) * kDeg2Rad;
    rays.push_back({{r.Range(-25.0f, 25.0f), r.Range(0.5f, 1.7f), r.Range(-25.0f, 25.0f)},
                    {std::sin(yaw), r.Range(-0.3f, 0.3f), std::cos(yaw)}});
  }
  int hits = 0;
  for (auto _ : state) {
    for (const auto& [origin, dir] : rays) {
      RaycastHit hit;
      hits += loc.world->Raycast(origin, dir, &hit, 10.0f) ? 1 : 0;
    }
  }
  benchmark::DoNotOptimize(hits);
  // Hits add up over all iterations, so dividing by iterations times rays gives a share from 0 to
  // 1. A change in it means the scene or the rays changed, and timings no longer compare.
  state.counters["hit share"] = double(hits) / double(state.iterations() * rays.size());
}
BENCHMARK(BM_Raycasts1000)->Unit(benchmark::kMicrosecond);

void BM_CharacterMoves100(benchmark::State& state) {
  Location loc;
  Random& r = loc.engine->random(RandomStream::Gameplay);
  std::vector<CharacterController*> walkers;
  std::vector<float> heading, turn;
  // Rejected spots are drawn again, so the loop ends with exactly 100 walkers however many tries
  // that takes.
  while (walkers.size() < 100) {
    const Vec3 feet(r.Range(-25.0f, 25.0f), 0.3f, r.Range(-25.0f, 25.0f));
    // The capsule spans 0 to 1.3 m above the feet, which start at 0.3 m. The ground peaks at 0.2
    // m, so it can't cause a rejection by itself.
    if (loc.world->CheckCapsule(feet + Vec3(0, 0.3f, 0), feet + Vec3(0, 1.0f, 0), 0.3f)) continue;  // inside a box
    GameObject* o = loc.engine->CreateObject("walker");
    o->transform()->SetPosition(feet);
    auto* cc = o->AddComponent<CharacterController>();
    cc->height = 1.2f;
    cc->radius = 0.3f;
    cc->stepOffset = 0.35f;
    // Half the 1.2 m height below this centre puts the capsule's bottom 2 cm above the object's
    // origin.
    cc->center = {0, 0.62f, 0};
    walkers.push_back(cc);
    heading.push_back(r.Range(0.0f, 360.0f));
    turn.push_back(r.Range(-90.0f, 90.0f));  // degrees a second: they wander, sliding along what they meet
  }
  const float dt = 1.0f / 60.0f;
  auto frame = [&] {
    for (std::size_t k = 0; k < walkers.size(); ++k) {
      heading[k] += turn[k] * dt;
      const float yaw = heading[k] * kDeg2Rad;
      // The downward speed is a constant 9.8 m/s, not an accumulated fall: about 16 cm a frame,
      // which keeps walkers pressed to the ground as they cover under 5 cm sideways.
      walkers[k]->Move(Vec3(std::sin(yaw) * 2.8f, -9.8f, std::cos(yaw) * 2.8f) * dt);
    }
  };
  for (int i = 0; i < 30; ++i) frame();  // land first
  for (auto _ : state) frame();
}
BENCHMARK(BM_CharacterMoves100)->Unit(benchmark::kMicrosecond);

void BM_FallingBodies200(benchmark::State& state) {
  Location loc;
  Random& r = loc.engine->random(RandomStream::Gameplay);
  std::vector<Rigidbody*> bodies;
  for (int i = 0; i < 200; ++i) {
    GameObject* o = loc.engine->CreateObject("piece");
    // Odd indices become boxes and even ones spheres, 100 of each.
    if (i % 2) {
      o->AddComponent<BoxCollider>()->size = {r.Range(0.2f, 0.6f), r.Range(0.2f, 0.6f), r.Range(0.2f, 0.6f)};
    } else {
      o->AddComponent<SphereCollider>()->radius = r.Range(0.1f, 0.3f);
    }
    bodies.push_back(o->AddComponent<Rigidbody>());
  }
  // All 200 dropped over a 6 x 6 m patch, so they land on each other.
  auto drop = [&] {
    // Start heights climb 5 cm per body, from 3 m to 12.95 m, so they arrive as a stream and not
    // all at once.
    for (std::size_t i = 0; i < bodies.size(); ++i) {
      bodies[i]->transform()->SetPositionAndRotation(
          {r.Range(-3.0f, 3.0f), 3.0f + float(i) * 0.05f, r.Range(-3.0f, 3.0f)}, Quat(1, 0, 0, 0));
      // Moving a body doesn't stop it, so both velocities are cleared; otherwise a new drop would
      // begin with the motion left from the last one.
      bodies[i]->SetVelocity(Vec3(0));
      bodies[i]->SetAngularVelocity(Vec3(0));
    }
  };
  drop();
  const float dt = loc.engine->clock().fixedDeltaTime;
  int step = 0;
  for (auto _ : state) {
    // Counting before the test puts the first repeat at step 150, not straight after the initial
    // drop. The pause keeps the repositioning out of the measured time.
    if (++step % 150 == 0) {  // three seconds: drop them again before they all sleep
      state.PauseTiming();
      drop();
      state.ResumeTiming();
    }
    // The physics world is stepped directly, so the rest of an engine frame isn't part of the
    // cost.
    loc.world->FixedStep(dt);
  }
}
BENCHMARK(BM_FallingBodies200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
