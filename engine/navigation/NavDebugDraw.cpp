/*
 * Turns navigation data into coloured segments appended to the caller's list; nothing is rendered
 * here and earlier entries stay. Mesh edges are read straight from Detour's tiles, while link
 * shapes come from Recast's arc and circle helpers, with a small collector taking the place of
 * their renderer. Path lines come from the agent's remaining points. Heights are raised a little
 * on the way out, so the output is for looking at, not for measuring.
 */
#include "engine/navigation/NavDebugDraw.h"

#include <DebugDraw.h>

#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavMesh.h"

namespace engine {

namespace {

constexpr float kLift = 0.03f;  // above the floor, so the lines are not buried in it

const Color kWalkEdge{0.2f, 0.7f, 1.0f, 1.0f};
const Color kWalkInner{0.2f, 0.7f, 1.0f, 0.3f};
const Color kCrouchEdge{1.0f, 0.6f, 0.1f, 1.0f};
const Color kCrouchInner{1.0f, 0.6f, 0.1f, 0.3f};
const Color kLadder{1.0f, 0.9f, 0.1f, 1.0f};
const Color kJump{1.0f, 0.2f, 0.9f, 1.0f};
const Color kLinkOff{0.5f, 0.5f, 0.5f, 0.8f};
const Color kPath{0.2f, 1.0f, 0.3f, 1.0f};
const Color kSteer{1.0f, 1.0f, 1.0f, 1.0f};

Vec3 V(const float* p) {
  return {p[0], p[1], p[2]};
}

// Keeps the line segments Recast's debug helpers emit.
class LineCollector final : public duDebugDraw {
 public:
  // Holds a reference to the output list, so it must not outlive it. The one colour replaces
  // whatever colour Recast passes with a vertex.
  LineCollector(std::vector<NavDebugLine>& out, Color color) : out_(out), color_(color) {}
  void depthMask(bool) override {}
  void texture(bool) override {}
  // Batches of other primitives are ignored. Clearing half_ stops a vertex left unpaired by an
  // earlier batch from joining this one.
  void begin(duDebugDrawPrimitives prim, float) override {
    lines_ = prim == DU_DRAW_LINES;
    half_ = false;
  }
  void vertex(const float* pos, unsigned int) override { Add(V(pos)); }
  void vertex(const float x, const float y, const float z, unsigned int) override { Add({x, y, z}); }
  void vertex(const float* pos, unsigned int, const float*) override { Add(V(pos)); }
  void vertex(const float x, const float y, const float z, unsigned int, const float, const float) override {
    Add({x, y, z});
  }
  void end() override { lines_ = false; }

 private:
  // Vertices pair up two by two: p0, p1, p2, p3 give the segments p0-p1 and p2-p3, not a strip.
  void Add(const Vec3& p) {
    if (!lines_) return;
    if (half_)
      out_.push_back({first_, p, color_});
    else
      first_ = p;
    half_ = !half_;
  }
  std::vector<NavDebugLine>& out_;
  Color color_;
  bool lines_ = false;
  bool half_ = false;
  Vec3 first_{0};
};

}  // namespace

// Detour stores a neighbour as index + 1. For polygons 3 and 7 sharing an edge, 7 sees 4 - 1 = 3,
// which is below 7, and skips it; 3 sees 8 - 1 = 7 and draws it. Edges on a tile border carry
// DT_EXT_LINK instead of an index and are drawn from both sides.
void AppendNavMeshLines(const NavMesh& mesh, std::vector<NavDebugLine>& out) {
  const dtNavMesh& nav = mesh.detour();
  const Vec3 lift(0, kLift, 0);
  for (int t = 0; t < nav.getMaxTiles(); ++t) {
    const dtMeshTile* tile = nav.getTile(t);
    if (!tile || !tile->header) continue;
    for (int i = 0; i < tile->header->polyCount; ++i) {
      const dtPoly& poly = tile->polys[i];
      // These polygons stand for links, which AppendNavLinkLines draws.
      if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
      const bool crouch = poly.getArea() == kNavAreaCrouch;
      for (int j = 0; j < poly.vertCount; ++j) {
        bool connected = false;
        for (unsigned k = poly.firstLink; k != DT_NULL_LINK; k = tile->links[k].next)
          if (tile->links[k].edge == j) connected = true;
        // Inner edges are shared: draw each from one side only.
        if (connected && !(poly.neis[j] & DT_EXT_LINK) && poly.neis[j] - 1 < i) continue;
        const Vec3 a = V(&tile->verts[poly.verts[j] * 3]) + lift;
        const Vec3 b = V(&tile->verts[poly.verts[(j + 1) % poly.vertCount] * 3]) + lift;
        out.push_back({a, b, connected ? (crouch ? kCrouchInner : kWalkInner) : (crouch ? kCrouchEdge : kWalkEdge)});
      }
    }
  }
}

void AppendNavLinkLines(const NavMesh& mesh, std::vector<NavDebugLine>& out) {
  for (const NavLinkDesc& l : mesh.links()) {
    const Color c = !l.enabled ? kLinkOff : l.kind == NavLinkKind::Jump ? kJump : kLadder;
    LineCollector dd(out, c);
    // The duAppend helpers emit bare vertices, so without this begin the collector would drop them
    // all.
    dd.begin(DU_DRAW_LINES, 2.0f);
    // The arc's height is a fraction of the link's length: a jump of 4 units bulges by 1. A start
    // arrowhead of size 0 is not drawn, which marks one-way links.
    const float arc = l.kind == NavLinkKind::Jump ? 0.25f : 0.0f;
    duAppendArc(&dd, l.start.x, l.start.y + kLift, l.start.z, l.end.x, l.end.y + kLift, l.end.z, arc,
                l.bidirectional ? 0.2f : 0.0f, 0.2f, 0);
    duAppendCircle(&dd, l.start.x, l.start.y + kLift, l.start.z, l.radius, 0);
    duAppendCircle(&dd, l.end.x, l.end.y + kLift, l.end.z, l.radius, 0);
    dd.end();
  }
}

void AppendNavPathLines(const NavAgent& agent, std::vector<NavDebugLine>& out) {
  const std::vector<Vec3> points = agent.RemainingPath();
  // Twice the mesh's lift, so the path shows above the polygon edges.
  const Vec3 lift(0, kLift * 2, 0);
  for (std::size_t i = 1; i < points.size(); ++i) out.push_back({points[i - 1] + lift, points[i] + lift, kPath});
  if (points.size() < 2) return;
  const Vec3 s = agent.steeringTarget() + lift;
  const float r = 0.15f;
  out.push_back({s - Vec3(r, 0, 0), s + Vec3(r, 0, 0), kSteer});
  out.push_back({s - Vec3(0, 0, r), s + Vec3(0, 0, r), kSteer});
  out.push_back({s, s + Vec3(0, r * 2, 0), kSteer});
}

}  // namespace engine
