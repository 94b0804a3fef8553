#include "engine/navigation/NavigationTypes.h"

#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavGeometrySource.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshCut.h"
#include "engine/navigation/NavMeshLink.h"
#include "engine/navigation/NavMeshSettings.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavTypes.h"

namespace engine {

namespace {

void RegisterRecords(TypeRegistry& types) {
  types.RegisterRecord<NavMeshSettings>("NavMeshSettings", [](TypeBuilder<NavMeshSettings>& t) {
    t.Field("agentRadius", &NavMeshSettings::agentRadius, 0.3f)
        .Field("agentHeight", &NavMeshSettings::agentHeight, 0.4f)
        .Field("standingHeight", &NavMeshSettings::standingHeight, 1.55f)
        .Field("agentClimb", &NavMeshSettings::agentClimb, 0.35f)
        .Field("maxSlope", &NavMeshSettings::maxSlope, 45.0f)
        .Field("cellSize", &NavMeshSettings::cellSize, 0.15f)
        .Field("cellHeight", &NavMeshSettings::cellHeight, 0.1f)
        .Field("tileSize", &NavMeshSettings::tileSize, 48)
        .Field("maxSimplificationError", &NavMeshSettings::maxSimplificationError, 1.3f)
        .Field("maxObstacles", &NavMeshSettings::maxObstacles, 256)
        .Field("maxLayersPerTile", &NavMeshSettings::maxLayersPerTile, 8);
  });
  types.RegisterRecord<NavPathOptions>("NavPathOptions", [](TypeBuilder<NavPathOptions>& t) {
    t.Field("startExtents", &NavPathOptions::startExtents)
        .Field("endExtents", &NavPathOptions::endExtents)
        .Field("onMeshDistance", &NavPathOptions::onMeshDistance, 0.5f)
        .Field("allowPartial", &NavPathOptions::allowPartial, false);
  });
  types.RegisterRecord<NavGeometrySource::Box>("NavGeometryBox", [](TypeBuilder<NavGeometrySource::Box>& t) {
    t.Field("center", &NavGeometrySource::Box::center).Field("size", &NavGeometrySource::Box::size);
  });
}

void RegisterComponents(TypeRegistry& types) {
  types.RegisterComponent<NavMeshSurface>("NavMeshSurface", [](TypeBuilder<NavMeshSurface>& t) {
    t.Field("settings", &NavMeshSurface::settings)
        .Field("layers", &NavMeshSurface::layers, kAllLayers)
        .Field("buildOnStart", &NavMeshSurface::buildOnStart, true)
        .Field("showDebug", &NavMeshSurface::showDebug, false)
        .Field("maxTileBuildsPerFrame", &NavMeshSurface::maxTileBuildsPerFrame, 64);
  });
  types.RegisterComponent<NavMeshCut>("NavMeshCut", [](TypeBuilder<NavMeshCut>& t) {
    t.Field("center", &NavMeshCut::center)
        .Field("size", &NavMeshCut::size)
        .Field("updateDistance", &NavMeshCut::updateDistance, 0.1f)
        .Field("updateAngle", &NavMeshCut::updateAngle, 5.0f)
        .Field("carveOnlyStationary", &NavMeshCut::carveOnlyStationary, false)
        .Field("timeToStationary", &NavMeshCut::timeToStationary, 0.5f);
  });
  types.RegisterComponent<NavMeshLink>("NavMeshLink", [](TypeBuilder<NavMeshLink>& t) {
    t.Field("start", &NavMeshLink::start)
        .Field("end", &NavMeshLink::end)
        .Field("bidirectional", &NavMeshLink::bidirectional, true)
        .Field("kind", &NavMeshLink::kind, NavLinkKind::Ladder)
        .Field("radius", &NavMeshLink::radius, 0.5f);
  });
  types.RegisterComponent<NavGeometrySource>("NavGeometrySource", [](TypeBuilder<NavGeometrySource>& t) {
    t.Field("boxes", &NavGeometrySource::boxes)
        .Field("vertices", &NavGeometrySource::vertices)
        .Field("indices", &NavGeometrySource::indices);
  });
  types.RegisterComponent<NavAgent>("NavAgent");
}

}  // namespace

void NavAgent::Reflect(TypeBuilder<NavAgent>& t) {
  t.Field("maxSpeed", &NavAgent::maxSpeed, 1.0f)
      .Field("endReachedDistance", &NavAgent::endReachedDistance, 0.3f)
      .Field("slowdownDistance", &NavAgent::slowdownDistance, 0.6f)
      .Field("rotationSpeed", &NavAgent::rotationSpeed, 360.0f)
      .Field("repathRate", &NavAgent::repathRate, 0.5f)
      .Field("canMove", &NavAgent::canMove, true)
      .Field("canSearch", &NavAgent::canSearch, true)
      .Field("isStopped", &NavAgent::isStopped, false)
      .Field("enableRotation", &NavAgent::enableRotation, true)
      .Field("canCrouch", &NavAgent::canCrouch, true)
      .Field("crouchAreaCost", &NavAgent::crouchAreaCost, 2.0f)
      .Field("linkTriggerDistance", &NavAgent::linkTriggerDistance, 0.3f)
      .Field("jumpArcHeight", &NavAgent::jumpArcHeight, 0.5f)
      .Field("pathOptions", &NavAgent::pathOptions);
}

void RegisterNavigationTypes(TypeRegistry& types) {
  types.RegisterEnum<NavLinkKind>("NavLinkKind", {{"Ladder", NavLinkKind::Ladder}, {"Jump", NavLinkKind::Jump}});
  RegisterRecords(types);
  RegisterComponents(types);
}

}  // namespace engine
