// Navigation costs on a location-sized level: building its mesh, one path
// query across it, and switching a door's cut (the tiles under it re-made).
//
//   build/release/bench/navigation_bench

#include <benchmark/benchmark.h>

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/navigation/NavMeshBuilder.h"

namespace {

using engine::Mat4;
using engine::Vec3;

// 64 x 64 m: a grid of 4 x 4 rooms with doorways, crates, tables to crawl
// under, a ramp, stairs, a mezzanine with ladders and a patch of bumpy ground.
struct Location {
  engine::NavInputGeometry geometry;
  std::vector<engine::NavLinkDesc> links;

  void Box(const Vec3& lo, const Vec3& hi, const Mat4& m = Mat4(1)) { geometry.AddBox(m, (lo + hi) * 0.5f, hi - lo); }

  Location() {
    const float size = 64, room = 16, wall = 0.2f, h = 3;
    Box({0, -0.3f, 0}, {size, 0, size});
    for (int i = 0; i <= 4; ++i) {
      const float at = float(i) * room;
      for (int j = 0; j < 4; ++j) {
        const float a = float(j) * room, b = a + room;
        const bool outer = i == 0 || i == 4;
        if (outer) {
          Box({at - wall, 0, a}, {at, h, b});
          Box({a, 0, at - wall}, {b, h, at});
          continue;
        }
        // Doorways 1.2 m wide in the middle of each inner wall.
        const float m = (a + b) * 0.5f;
        Box({at - wall, 0, a}, {at, h, m - 0.6f});
        Box({at - wall, 0, m + 0.6f}, {at, h, b});
        Box({a, 0, at - wall}, {m - 0.6f, h, at});
        Box({m + 0.6f, 0, at - wall}, {b, h, at});
      }
    }
    for (int rx = 0; rx < 4; ++rx)
      for (int rz = 0; rz < 4; ++rz) {
        const float x = float(rx) * room, z = float(rz) * room;
        for (int k = 0; k < 6; ++k) {  // crates
          const float cx = x + 2 + float((k * 5 + rx * 3) % 11), cz = z + 2 + float((k * 7 + rz * 5) % 11);
          Box({cx, 0, cz}, {cx + 1, 1, cz + 1});
        }
        Box({x + 12, 0.7f, z + 3}, {x + 14, 0.8f, z + 4});  // a table
        Box({x + 3, 0, z + 13}, {x + 3.4f, 3, z + 13.4f});  // a pillar
      }
    // Mezzanine in the first room, 3 m up, with two ladders.
    Box({1, 2.8f, 1}, {7, 3, 6});
    links.push_back({{4, 0, 6.6f}, {4, 3, 5.4f}, 0.5f, true, engine::NavLinkKind::Ladder, true, 1});
    links.push_back({{7.6f, 0, 3}, {6.4f, 3, 3}, 0.5f, true, engine::NavLinkKind::Ladder, true, 2});
    // A ramp and a flight of stairs in the second room.
    const Mat4 ramp = glm::translate(Mat4(1), Vec3(24, 0.9f, 8)) * glm::mat4_cast(engine::math::Euler(-15, 0, 0));
    Box({-1, -0.1f, -3.5f}, {1, 0.1f, 3.5f}, ramp);
    for (int s = 0; s < 8; ++s) Box({28, 0, 4 + float(s) * 0.3f}, {30, 0.2f * float(s + 1), 4.3f + float(s) * 0.3f});
    // Bumpy ground in the last room.
    const int n = 16;
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        auto height = [](float x, float z) { return 0.15f * std::sin(x * 0.8f) * std::cos(z * 0.7f) + 0.15f; };
        const float x0 = 48 + float(i), z0 = 48 + float(j);
        const Vec3 a(x0, height(x0, z0), z0), b(x0 + 1, height(x0 + 1, z0), z0);
        const Vec3 c(x0 + 1, height(x0 + 1, z0 + 1), z0 + 1), d(x0, height(x0, z0 + 1), z0 + 1);
        geometry.AddTriangle(a, c, b);
        geometry.AddTriangle(a, d, c);
      }
  }

  std::unique_ptr<engine::NavMesh> Build() const {
    engine::NavMeshBuilder builder;
    builder.geometry() = geometry;
    for (const auto& l : links) builder.AddLink(l);
    std::string error;
    auto mesh = builder.Build(error);
    if (!mesh) engine::Log::Error("bench", error);
    return mesh;
  }
};

dtQueryFilter Filter() {
  dtQueryFilter f;
  f.setIncludeFlags(engine::kNavFlagWalk | engine::kNavFlagCrouch | engine::kNavFlagLink);
  f.setExcludeFlags(engine::kNavFlagDisabled);
  return f;
}

void BM_BuildLocationMesh(benchmark::State& state) {
  const Location loc;
  int polys = 0;
  for (auto _ : state) {
    auto mesh = loc.Build();
    polys = mesh ? mesh->polyCount() : 0;
    benchmark::DoNotOptimize(mesh.get());
  }
  state.counters["triangles"] = loc.geometry.triangleCount();
  state.counters["polygons"] = polys;
}
BENCHMARK(BM_BuildLocationMesh)->Unit(benchmark::kMillisecond);

void BM_PathAcrossLocation(benchmark::State& state) {
  auto mesh = Location().Build();
  const dtQueryFilter filter = Filter();
  // From the mezzanine of the first room to the far corner of the last.
  const Vec3 from(2, 3, 2), to(62, 0, 62);
  std::size_t corners = 0;
  bool found = false;
  for (auto _ : state) {
    engine::NavPath p = mesh->FindPath(from, to, filter);
    corners = p.corners.size();
    found = p.found;
    benchmark::DoNotOptimize(p.corners.data());
  }
  state.counters["found"] = found;
  state.counters["corners"] = double(corners);
}
BENCHMARK(BM_PathAcrossLocation)->Unit(benchmark::kMicrosecond);

// One switch of a door's cut: the obstacle added or removed and every tile
// under it re-made.
void BM_SwitchDoorCut(benchmark::State& state) {
  auto mesh = Location().Build();
  const Vec3 doorway(16, 1.2f, 8), half(0.4f, 1.2f, 0.9f);
  dtObstacleRef ref = 0;
  bool on = false;
  for (auto _ : state) {
    if (on)
      mesh->RemoveObstacle(ref);
    else
      mesh->AddBoxObstacle(doorway, half, 0, ref);
    on = !on;
    while (!mesh->Update(64)) {
    }
  }
}
BENCHMARK(BM_SwitchDoorCut)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
