/*
 * Describes the render module's enums, records and components to the type registry, pairing each
 * value or field with a name. One call does it all: enums first, then the two records, then the
 * components, whose fields are given as member pointers. Nothing is kept here; what is registered
 * lives in the registry passed in.
 */
#include "engine/render/RenderTypes.h"

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SceneRenderSettings.h"

namespace engine {

// The names are plain strings, separate from the C++ identifiers: renaming a member in C++ breaks
// the build here until the pointer is changed, but leaves the registered name as it was. A field
// that is not listed stays unknown to the registry, and the compiler does not point that out.
void RegisterRenderTypes(TypeRegistry& types) {
  // Lists each PrimitiveType, None included, with the same spelling as PrimitiveName. A new shape
  // needs an entry here as well as in PrimitiveName, PrimitiveFromName and CreatePrimitive.
  types.RegisterEnum<PrimitiveType>("PrimitiveType", {{"None", PrimitiveType::None},
                                                      {"Box", PrimitiveType::Box},
                                                      {"Plane", PrimitiveType::Plane},
                                                      {"Cylinder", PrimitiveType::Cylinder},
                                                      {"Sphere", PrimitiveType::Sphere},
                                                      {"Capsule", PrimitiveType::Capsule},
                                                      {"Wedge", PrimitiveType::Wedge}});
  types.RegisterEnum<BlendMode>(
      "BlendMode",
      {{"Opaque", BlendMode::Opaque}, {"Transparent", BlendMode::Transparent}, {"Additive", BlendMode::Additive}});
  types.RegisterEnum<CameraClear>("CameraClear", {{"Skybox", CameraClear::Skybox},
                                                  {"SolidColor", CameraClear::SolidColor},
                                                  {"DepthOnly", CameraClear::DepthOnly},
                                                  {"Nothing", CameraClear::Nothing}});
  types.RegisterEnum<LightType>("LightType", {{"Directional", LightType::Directional}, {"Point", LightType::Point}});
  // Both modes of the enum in RenderSettings.h; a mode added there needs a name here too.
  types.RegisterEnum<AmbientMode>("AmbientMode", {{"Flat", AmbientMode::Flat}, {"Gradient", AmbientMode::Gradient}});

  // Records are registered through their own call, apart from the components below. The lambda
  // gets a builder for the type and captures nothing, so it does not depend on any local of this
  // function.
  types.RegisterRecord<ViewportRect>("ViewportRect", [](TypeBuilder<ViewportRect>& t) {
    t.Field("x", &ViewportRect::x).Field("y", &ViewportRect::y);
    t.Field("width", &ViewportRect::width).Field("height", &ViewportRect::height);
  });
  types.RegisterRecord<Material>("Material", [](TypeBuilder<Material>& t) {
    // Field returns something that takes further Field calls, so a whole type can be listed in one
    // chain; separate statements on the builder, as for ViewportRect, work as well.
    t.Field("name", &Material::name)
        .Field("color", &Material::color)
        .Field("texture", &Material::texture)
        .Field("textureScale", &Material::textureScale)
        .Field("textureOffset", &Material::textureOffset)
        .Field("worldSpaceUV", &Material::worldSpaceUV)
        .Field("emission", &Material::emission)
        .Field("blend", &Material::blend)
        .Field("unlit", &Material::unlit)
        .Field("doubleSided", &Material::doubleSided)
        .Field("fogged", &Material::fogged)
        .Field("alphaCutoff", &Material::alphaCutoff);
  });

  types.RegisterComponent<Camera>("Camera", [](TypeBuilder<Camera>& t) {
    t.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("depth", &Camera::depth)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("rect", &Camera::rect);
  });
  types.RegisterComponent<MeshFilter>("MeshFilter", [](TypeBuilder<MeshFilter>& t) {
    // Registers the primitive choice side by side with the raw mesh arrays; nothing here checks
    // that they agree with each other.
    t.Field("primitive", &MeshFilter::primitive)
        .Field("vertices", &MeshFilter::vertices)
        .Field("triangles", &MeshFilter::triangles)
        .Field("normals", &MeshFilter::normals)
        .Field("uvs", &MeshFilter::uvs);
  });
  types.RegisterComponent<MeshRenderer>("MeshRenderer", [](TypeBuilder<MeshRenderer>& t) {
    t.Field("material", &MeshRenderer::material)
        .Field("castShadows", &MeshRenderer::castShadows)
        .Field("receiveShadows", &MeshRenderer::receiveShadows);
  });
  types.RegisterComponent<Light>("Light", [](TypeBuilder<Light>& t) {
    t.Field("type", &Light::type)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range)
        .Field("shadows", &Light::shadows)
        .Field("shadowStrength", &Light::shadowStrength);
  });
  types.RegisterComponent<ParticleEmitter>("ParticleEmitter", [](TypeBuilder<ParticleEmitter>& t) {
    using P = ParticleEmitter;
    // The ranges are registered as separate minimum and maximum fields, and no order between the
    // two is enforced here.
    t.Field("playOnAwake", &P::playOnAwake)
        .Field("looping", &P::looping)
        .Field("duration", &P::duration)
        .Field("rate", &P::rate)
        .Field("lifetimeMin", &P::lifetimeMin)
        .Field("lifetimeMax", &P::lifetimeMax)
        .Field("speedMin", &P::speedMin)
        .Field("speedMax", &P::speedMax)
        .Field("coneAngle", &P::coneAngle)
        .Field("radius", &P::radius)
        .Field("startSize", &P::startSize)
        .Field("endSize", &P::endSize)
        .Field("startColor", &P::startColor)
        .Field("endColor", &P::endColor)
        .Field("gravity", &P::gravity)
        .Field("gravityScale", &P::gravityScale)
        .Field("drag", &P::drag)
        .Field("maxParticles", &P::maxParticles)
        .Field("blend", &P::blend);
  });
  types.RegisterComponent<SceneRenderSettings>("SceneRenderSettings", [](TypeBuilder<SceneRenderSettings>& t) {
    using R = RenderSettings;
    // The member pointers come from RenderSettings, not from the component's own name, and cover
    // all of its fields. A setting added to that struct needs a line here before the registry
    // knows it under this component.
    t.Field("fog", &R::fog)
        .Field("fogColor", &R::fogColor)
        .Field("fogStartDistance", &R::fogStartDistance)
        .Field("fogEndDistance", &R::fogEndDistance)
        .Field("ambientMode", &R::ambientMode)
        .Field("ambientSkyColor", &R::ambientSkyColor)
        .Field("ambientEquatorColor", &R::ambientEquatorColor)
        .Field("ambientGroundColor", &R::ambientGroundColor)
        .Field("ambientIntensity", &R::ambientIntensity)
        .Field("skybox", &R::skybox)
        .Field("skyTopColor", &R::skyTopColor)
        .Field("skyHorizonColor", &R::skyHorizonColor)
        .Field("skyBottomColor", &R::skyBottomColor)
        .Field("shadowDistance", &R::shadowDistance);
  });
}

}  // namespace engine
