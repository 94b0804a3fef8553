/*
 * Answers path, height and link queries on a built Detour mesh and keeps it current as obstacles
 * change. FindPath snaps both ends to polygons, searches a corridor between them, tries other
 * polygons near an off-mesh destination, and pulls the corridor into corners. Obstacle calls just
 * queue requests with the tile cache; Update has to run afterwards to re-make the touched tiles.
 * Link ids are one-based positions in the list held by process_, which must stay in step with the
 * polygon flags.
 */
#include "engine/navigation/NavMesh.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

namespace {
// A corridor with more polygons is cut short, does not end at the goal and so counts as
// incomplete.
constexpr int kMaxPathPolys = 512;
constexpr int kMaxCorners = 256;

Vec3 V(const float* p) {
  return {p[0], p[1], p[2]};
}
float HorizontalDistance(const Vec3& a, const Vec3& b) {
  return glm::length(Vec2(a.x - b.x, a.z - b.z));
}
}  // namespace

const char* NavLinkKindName(NavLinkKind kind) {
  return kind == NavLinkKind::Jump ? "jump" : "ladder";
}

// Ignores case and leaves `out` untouched when the text matches neither name.
bool ParseNavLinkKind(std::string_view text, NavLinkKind& out) {
  std::string lower(text);
  // The cast matters: tolower is undefined for negative values, which a plain char may hold.
  for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "ladder")
    out = NavLinkKind::Ladder;
  else if (lower == "jump")
    out = NavLinkKind::Jump;
  else
    return false;
  return true;
}

float NavPath::Length() const {
  float sum = 0;
  for (std::size_t i = 1; i < corners.size(); ++i) sum += glm::length(corners[i] - corners[i - 1]);
  return sum;
}

// Detour's free functions ignore null, so a mesh given up before all three parts exist can be
// destroyed too.
NavMesh::~NavMesh() {
  // The cache and the query point into the mesh: they go first.
  dtFreeNavMeshQuery(query_);
  dtFreeTileCache(cache_);
  dtFreeNavMesh(nav_);
}

bool NavMesh::FindNearest(const Vec3& point, const Vec3& halfExtents, const dtQueryFilter& filter, dtPolyRef& ref,
                          Vec3& nearest) const {
  ref = 0;
  float out[3];
  dtStatus s = query_->findNearestPoly(&point.x, &halfExtents.x, &filter, &ref, out);
  // Detour reports success with a zero ref when the box holds no polygon, so both must be tested.
  if (dtStatusFailed(s) || !ref) return false;
  nearest = V(out);
  return true;
}

// Success from findPath does not mean the goal was reached: it also returns the corridor to the
// nearest polygon it found. Hence the test of the last polygon; on false, polys may still hold
// that partial corridor, and is empty if the search failed.
bool NavMesh::Search(dtPolyRef startRef, const Vec3& startPos, dtPolyRef endRef, const Vec3& endPos,
                     const dtQueryFilter& filter, std::vector<dtPolyRef>& polys) const {
  polys.resize(kMaxPathPolys);
  int count = 0;
  dtStatus s = query_->findPath(startRef, endRef, &startPos.x, &endPos.x, &filter, polys.data(), &count, kMaxPathPolys);
  polys.resize(dtStatusFailed(s) ? 0 : std::size_t(count));
  return !polys.empty() && polys.back() == endRef;
}

// `found` is set at the very end; the early returns leave it false and put the reason in `error`.
NavPath NavMesh::FindPath(const Vec3& from, const Vec3& to, const dtQueryFilter& filter,
                          const NavPathOptions& options) const {
  NavPath path;
  path.requested = to;
  dtPolyRef startRef, endRef;
  Vec3 startPos, endPos;
  if (!FindNearest(from, options.startExtents, filter, startRef, startPos)) {
    path.error = Str("the start (", from.x, ", ", from.y, ", ", from.z, ") is not on the navigation mesh");
    return path;
  }
  path.start = startPos;
  Vec3 extents = options.endExtents;
  if (!FindNearest(to, extents, filter, endRef, endPos)) {
    // By default the half extents 2, 4, 2 become 8, 16, 8. The widened box is also the one
    // searched for alternatives further down.
    extents *= 4.0f;
    if (!FindNearest(to, extents, filter, endRef, endPos)) {
      path.error = Str("no walkable point near the destination (", to.x, ", ", to.y, ", ", to.z, ")");
      return path;
    }
  }
  // On the mesh: beside the surface, and on or a little above it (a point
  // under a walkable top is inside something solid).
  const float above = to.y - endPos.y;
  // With a climb of 0.4, a cell height of 0.2 and a standing height of 1.8, heights from 0.6 below
  // to 1.8 above the mesh count as on it.
  const bool destinationOnMesh = HorizontalDistance(to, endPos) <= options.onMeshDistance &&
                                 above >= -(settings_.agentClimb + settings_.cellHeight) &&
                                 above <= settings_.standingHeight;

  std::vector<dtPolyRef> polys;
  bool complete = Search(startRef, startPos, endRef, endPos, filter, polys);
  if (polys.empty()) {
    path.error = "the path search failed";
    return path;
  }
  if (!complete && !destinationOnMesh) {
    // Off the mesh the nearest point may be out of reach (a crate's top):
    // take the nearest of the polygons around it that can be reached, the
    // same one whatever the start, so re-plans do not wander.
    dtPolyRef near[32];
    int count = 0;
    query_->queryPolygons(&to.x, &extents.x, &filter, near, &count, 32);
    std::vector<std::pair<float, int>> order;
    std::vector<Vec3> points(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      float p[3];
      // endRef has just proved out of reach, so trying it again would be wasted.
      if (near[i] == endRef || dtStatusFailed(query_->closestPointOnPoly(near[i], &to.x, p, nullptr))) continue;
      points[std::size_t(i)] = V(p);
      order.push_back({glm::length2(V(p) - to), i});
    }
    // Sorts by squared distance, then by index, so equal distances resolve the same way each time
    // for the same candidates.
    std::sort(order.begin(), order.end());
    std::vector<dtPolyRef> tryPolys;
    // Each try is a full path search, and a failing one may explore all the reachable mesh, hence
    // the cap.
    for (std::size_t k = 0; k < order.size() && k < 6; ++k) {
      const int i = order[k].second;
      if (Search(startRef, startPos, near[i], points[std::size_t(i)], filter, tryPolys)) {
        polys = tryPolys;
        endRef = near[i];
        endPos = points[std::size_t(i)];
        complete = true;
        break;
      }
    }
    if (!complete) Search(startRef, startPos, endRef, endPos, filter, polys);
  }
  Vec3 end = endPos;
  path.partial = !complete;
  if (path.partial) {
    // Detour stops at the explored polygon nearest the goal.
    float closest[3];
    if (dtStatusSucceed(query_->closestPointOnPoly(polys.back(), &endPos.x, closest, nullptr))) end = V(closest);
    // Set before the refusal below, so a caller that gets the error can still see how far the way
    // leads.
    path.end = end;
    // A destination off the mesh is not refused: its partial path is returned even without
    // allowPartial.
    if (destinationOnMesh && !options.allowPartial) {
      path.error = "the destination cannot be reached from here";
      return path;
    }
  }
  path.end = end;
  path.polys = polys;
  for (dtPolyRef r : path.polys)
    if (IsLink(r)) ++path.linkCount;

  float corners[kMaxCorners * 3];
  int ncorners = 0;
  query_->findStraightPath(&startPos.x, &end.x, polys.data(), int(polys.size()), corners, nullptr, nullptr, &ncorners,
                           kMaxCorners);
  for (int i = 0; i < ncorners; ++i) path.corners.push_back(V(&corners[i * 3]));
  path.found = true;
  return path;
}

float NavMesh::HeightOn(dtPolyRef ref, const Vec3& point) const {
  float h = point.y;
  // Detour fails here for a stale ref, or when the point lies outside the polygon seen from above.
  if (dtStatusFailed(query_->getPolyHeight(ref, &point.x, &h))) return point.y;
  return h;
}

std::uint8_t NavMesh::AreaOf(dtPolyRef ref) const {
  unsigned char area = kNavAreaNone;
  if (dtStatusFailed(nav_->getPolyArea(ref, &area))) return kNavAreaNone;
  return area;
}

bool NavMesh::IsLink(dtPolyRef ref) const {
  return nav_->getOffMeshConnectionByRef(ref) != nullptr;
}

const NavLinkDesc* NavMesh::LinkOf(dtPolyRef ref) const {
  const dtOffMeshConnection* con = nav_->getOffMeshConnectionByRef(ref);
  // Id 0 means no link; id 3 is links[2].
  if (!con || con->userId == 0 || con->userId > process_->links.size()) return nullptr;
  return &process_->links[con->userId - 1];
}

// Changes flags and nothing structural, so polygon refs held elsewhere stay valid.
void NavMesh::SetLinkEnabled(unsigned id, bool enabled) {
  if (id == 0 || id > process_->links.size()) return;
  NavLinkDesc& link = process_->links[id - 1];
  link.enabled = enabled;  // tiles re-made later keep the switch
  const dtNavMesh& nav = *nav_;
  for (int i = 0; i < nav.getMaxTiles(); ++i) {
    const dtMeshTile* tile = nav.getTile(i);
    if (!tile || !tile->header) continue;
    // The base ref has its polygon bits zero, so or-ing in an index gives that polygon's ref.
    const dtPolyRef base = nav.getPolyRefBase(tile);
    for (int j = 0; j < tile->header->offMeshConCount; ++j)
      if (tile->offMeshCons[j].userId == id)
        nav_->setPolyFlags(base | dtPolyRef(tile->offMeshCons[j].poly), NavTileProcess::FlagsOf(link));
  }
}

// Off-mesh links are counted too, since Detour stores each as a polygon.
int NavMesh::polyCount() const {
  int n = 0;
  const dtNavMesh& nav = *nav_;
  for (int i = 0; i < nav.getMaxTiles(); ++i)
    if (const dtMeshTile* tile = nav.getTile(i); tile && tile->header) n += tile->header->polyCount;
  return n;
}

// The request is queued, and the mesh itself changes during later Update calls. Busy is worth
// retrying; Failed covers the remaining errors.
NavMesh::ObstacleResult NavMesh::AddBoxObstacle(const Vec3& center, const Vec3& halfExtents, float yawRadians,
                                                dtObstacleRef& ref) {
  // Detour's box yaw and ours agree: positive turns +Z towards +X.
  dtStatus s = cache_->addBoxObstacle(&center.x, &halfExtents.x, yawRadians, &ref);
  if (dtStatusSucceed(s)) return ObstacleResult::Added;
  return dtStatusDetail(s, DT_BUFFER_TOO_SMALL) ? ObstacleResult::Busy : ObstacleResult::Failed;
}

bool NavMesh::RemoveObstacle(dtObstacleRef ref) {
  dtStatus s = cache_->removeObstacle(ref);
  // A full queue is the one case worth retrying, so other failures also return true.
  return !(dtStatusFailed(s) && dtStatusDetail(s, DT_BUFFER_TOO_SMALL));
}

// Uses the upright box around the turned one: half extents 2 by 0.5 at a yaw of 90 degrees become
// 0.5 by 2. The count stops at 64.
int NavMesh::TilesUnder(const Vec3& center, const Vec3& halfExtents, float yawRadians) const {
  const float c = std::fabs(std::cos(yawRadians)), s = std::fabs(std::sin(yawRadians));
  const Vec3 ext(c * halfExtents.x + s * halfExtents.z, halfExtents.y, s * halfExtents.x + c * halfExtents.z);
  const Vec3 lo = center - ext, hi = center + ext;
  dtCompressedTileRef refs[64];
  int n = 0;
  cache_->queryTiles(&lo.x, &hi.x, refs, &n, 64);
  return n;
}

// One cache update re-makes at most one tile, so the loop count caps the work. A failed tile is
// logged and the loop goes on.
bool NavMesh::Update(int maxTileBuilds) {
  bool upToDate = false;
  for (int i = 0; i < maxTileBuilds && !upToDate; ++i) {
    dtStatus s = cache_->update(0, nav_, &upToDate);
    if (dtStatusFailed(s)) Log::Error("Navigation", "a navigation tile could not be re-made after a cut changed");
  }
  return upToDate;
}

}  // namespace engine
