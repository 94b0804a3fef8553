/*
 * Turns triangle lists into Bullet mesh shapes. Triangles arrive through SetMesh, called directly
 * or by Awake with what the world's mesh source loaded. CreateShape builds the shared data on
 * first use and wraps it in a scaled shape for each request. A new mesh drops that data, so the
 * next shape is built from the new lists.
 */
#include "engine/physics/MeshCollider.h"

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

// Bullet's index arrays point into these copies, and its tree is built once
// per mesh; scaled shapes share both.
struct MeshCollider::MeshData {
  std::vector<Vec3> vertices;
  std::vector<std::uint32_t> triangles;
  // Members are destroyed in reverse order: the tree goes before the arrays it reads, and those
  // before the vectors they point into. Keep this order.
  std::unique_ptr<btTriangleIndexVertexArray> arrays;
  std::unique_ptr<btBvhTriangleMeshShape> tree;
};

namespace {
class ScaledMesh : public btScaledBvhTriangleMeshShape {
 public:
  ScaledMesh(std::shared_ptr<void> keep, btBvhTriangleMeshShape* tree, const btVector3& scale)
      : btScaledBvhTriangleMeshShape(tree, scale), keep_(std::move(keep)) {}

 private:
  std::shared_ptr<void> keep_;  // the mesh outlives every shape made from it
};
}  // namespace

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

void MeshCollider::Awake() {
  if (model.empty() || !triangles_.empty()) return;
  const PhysicsWorld* world = PhysicsWorld::Of(engine());
  std::vector<Vec3> vertices;
  std::vector<std::uint32_t> triangles;
  // This text stands when there is no world or no mesh source; a source that fails can replace it.
  std::string error = "no model loader is installed";
  if (!world || !world->meshSource || !world->meshSource(model, node, vertices, triangles, error)) {
    LogError(Str("MeshCollider on '", gameObject()->name(), "': ", model, node.empty() ? "" : " node '" + node + "'",
                 ": ", error, "; it collides with nothing"));
    return;
  }
  SetMesh(std::move(vertices), std::move(triangles));
}

bool MeshCollider::SetMesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> triangles) {
  std::string problem;
  if (triangles.empty())
    problem = "has no triangles";
  else if (triangles.size() % 3 != 0)
    problem = Str("has ", triangles.size(), " indices, not a multiple of three");
  else
    for (std::size_t i = 0; i < triangles.size(); ++i)
      if (triangles[i] >= vertices.size()) {
        // With 4 vertices the valid indices are 0 to 3, so an index of 4 is refused here before
        // Bullet could read past the vertices.
        problem = Str("has index ", triangles[i], " at position ", i, " but only ", vertices.size(), " vertices");
        break;
      }
  // The version is the shape key, so it changes for refused data too, and the old shape does not
  // pass for current. Shapes already made keep the old data alive through their own reference.
  ++version_;
  data_.reset();
  if (!problem.empty()) {
    LogError(Str("MeshCollider on '", gameObject() ? gameObject()->name() : std::string("?"), "' ", problem,
                 "; it collides with nothing"));
    vertices_.clear();
    triangles_.clear();
    return false;
  }
  vertices_ = std::move(vertices);
  triangles_ = std::move(triangles);
  return true;
}

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(const Vec3& scale) {
  if (triangles_.empty()) {
    LogWarning(Str("MeshCollider on '", gameObject()->name(), "' has no mesh; it collides with nothing"));
    return nullptr;
  }
  if (!data_) {
    auto d = std::make_shared<MeshData>();
    // Copied because Bullet keeps raw pointers: a later SetMesh replaces the member vectors while
    // older shapes may still read these.
    d->vertices = vertices_;
    d->triangles = triangles_;
    btIndexedMesh part;
    // Six indices make two triangles, each three indices further on in the buffer.
    part.m_numTriangles = int(d->triangles.size() / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(d->triangles.data());
    part.m_triangleIndexStride = 3 * sizeof(std::uint32_t);
    part.m_numVertices = int(d->vertices.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(d->vertices.data());
    part.m_vertexStride = sizeof(Vec3);
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    d->arrays = std::make_unique<btTriangleIndexVertexArray>();
    d->arrays->addIndexedMesh(part, PHY_INTEGER);
    d->tree = std::make_unique<btBvhTriangleMeshShape>(d->arrays.get(), true);
    data_ = std::move(d);
  }
  // Scale belongs to the wrapper, so a change of scale needs a new wrapper but no new tree.
  return std::make_unique<ScaledMesh>(data_, data_->tree.get(), physics_detail::ToBt(scale));
}

float MeshCollider::Volume(const Vec3&) const {
  // A surface encloses no volume, so it gets the same weight at every scale.
  return 1.0f;
}

}  // namespace engine
