#pragma once
// The renderer's GLSL, kept within what OpenGL ES 3.0 offers (no geometry
// shaders, no texture buffers, no base instance) so the phone port can use
// it as it is. Colours arrive in linear light; the lit passes write the
// display encoding themselves. The encoding is gamma 2 (a square root)
// rather than 2.2: pow() costs a software rasteriser dearly on every pixel.

namespace engine::shaders {

// Skinned meshes blend four bones a vertex, in world space: the bone
// matrices already hold the bone's world pose times its inverse bind, so the
// instance's model matrix is not used. A uniform block keeps the 64 bones
// within what OpenGL ES 3.0 guarantees.
// Lit meshes. Per-instance attributes come at locations 3..11, the vertex
// colour at 12. Features are compiled in or out (TEXTURED, UNLIT, WORLD_UV,
// FOG, SHADOWS 1 hard / 2 soft, POINT_LIGHTS n, SKINNED, ALPHA_TEST) rather
// than switched by uniforms: a software rasteriser runs both sides of every
// branch, so code that is not needed must not be there.
//
// Skinned meshes blend four bones a vertex, in world space: the bone
// matrices already hold the bone's world pose times its inverse bind, so the
// instance's model matrix is not used. A uniform block keeps the 64 bones
// within what OpenGL ES 3.0 guarantees. It goes ahead of the lit and depth
// vertex sources.
inline constexpr const char* kSkinningSource = R"(
#ifdef SKINNED
layout(std140) uniform Bones { mat4 uBones[64]; };
layout(location = 13) in vec4 aBoneIndices;
layout(location = 14) in vec4 aBoneWeights;
mat4 SkinMatrix() {
  return aBoneWeights.x * uBones[int(aBoneIndices.x)] + aBoneWeights.y * uBones[int(aBoneIndices.y)] +
         aBoneWeights.z * uBones[int(aBoneIndices.z)] + aBoneWeights.w * uBones[int(aBoneIndices.w)];
}
#endif
)";

inline constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec3 iNormal0;
layout(location = 8) in vec3 iNormal1;
layout(location = 9) in vec3 iNormal2;
layout(location = 10) in vec4 iColor;
layout(location = 11) in vec4 iEmission;  // w: receives shadows
layout(location = 12) in vec4 aColor;     // display colour; (1, 1, 1, 1) when the mesh has none

uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;
uniform float uShadowNormalBias;
uniform vec4 uUVTransform;  // scale, offset

// Every triangle is shaded flat (the faceted look), so the normal and the
// per-object values need no interpolation, which a software rasteriser pays
// for on every pixel. Skinned meshes (a few characters) are shaded smooth:
// their bodies bend, and faceting them would cost many more vertices.
#ifdef SKINNED
smooth out vec3 vNormal;
smooth out vec4 vColor;
#else
flat out vec3 vNormal;
flat out vec4 vColor;
#endif
flat out vec4 vEmission;
#if defined(FOG) || defined(POINT_LIGHTS)
out vec3 vWorld;
#endif
#ifdef TEXTURED
out vec2 vUV;
#endif
#if SHADOWS > 0
out vec3 vShadow;
#endif

void main() {
#ifdef SKINNED
  mat4 skin = SkinMatrix();
  vec4 world = skin * vec4(aPosition, 1.0);
  vNormal = normalize(mat3(skin) * aNormal);
#else
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vNormal = normalize(mat3(iNormal0, iNormal1, iNormal2) * aNormal);
#endif
  vColor = iColor * vec4(aColor.rgb * aColor.rgb, aColor.a);
  vEmission = iEmission;
#if defined(FOG) || defined(POINT_LIGHTS)
  vWorld = world.xyz;
#endif
#ifdef TEXTURED
#ifdef WORLD_UV
  vec3 an = abs(vNormal);
  vec2 uv = an.y >= max(an.x, an.z) ? world.xz : (an.x >= an.z ? world.zy : world.xy);
  uv.y = -uv.y;
#else
  vec2 uv = aUV;
#endif
  vUV = uv * uUVTransform.xy + uUVTransform.zw;
#endif
#if SHADOWS > 0
  // The shadow projection is orthographic: w stays 1.
  vShadow = (uShadowMatrix * vec4(world.xyz + vNormal * uShadowNormalBias, 1.0)).xyz;
#endif
  gl_Position = uViewProj * world;
}
)";

inline constexpr const char* kLitFragment = R"(
#ifdef SKINNED
smooth in vec3 vNormal;
smooth in vec4 vColor;
#else
flat in vec3 vNormal;
flat in vec4 vColor;
#endif
flat in vec4 vEmission;
#if defined(FOG) || defined(POINT_LIGHTS)
in vec3 vWorld;
#endif
#ifdef TEXTURED
in vec2 vUV;
uniform sampler2D uTexture;
#endif
#if SHADOWS > 0
in vec3 vShadow;
uniform highp sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform vec2 uShadowTexel;
#endif
uniform vec3 uAmbientSky;
uniform vec3 uAmbientEquator;
uniform vec3 uAmbientGround;
uniform vec3 uSunDirection;  // towards the light
uniform vec3 uSunColor;
#ifdef POINT_LIGHTS
uniform vec4 uPointPosRange[8];
uniform vec3 uPointColor[8];
#endif
#ifdef FOG
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform vec3 uCameraPos;
uniform vec3 uCameraForward;
#endif
#ifdef ALPHA_TEST
uniform float uAlphaCutoff;
#endif

layout(location = 0) out vec4 oColor;

#if SHADOWS > 0
float ShadowAt(vec3 p) {
  // Outside the map nothing is known to be in shadow.
  float inside = step(0.0, p.x) * step(p.x, 1.0) * step(0.0, p.y) * step(p.y, 1.0) * step(p.z, 1.0);
#if SHADOWS == 1
  float lit = texture(uShadowMap, p);
#else
  vec2 t = uShadowTexel * 0.75;
  float lit = 0.25 * (texture(uShadowMap, p + vec3(-t.x, -t.y, 0.0)) + texture(uShadowMap, p + vec3(t.x, -t.y, 0.0)) +
                      texture(uShadowMap, p + vec3(-t.x, t.y, 0.0)) + texture(uShadowMap, p + vec3(t.x, t.y, 0.0)));
#endif
  return mix(1.0, lit, inside);
}
#endif

void main() {
  vec4 albedo = vColor;
#ifdef TEXTURED
  vec4 tex = texture(uTexture, vUV);
  albedo *= vec4(tex.rgb * tex.rgb, tex.a);
#endif
#ifdef ALPHA_TEST
  if (albedo.a < uAlphaCutoff) discard;
#endif
#ifdef UNLIT
  vec3 color = albedo.rgb;
#else
#ifdef SKINNED
  vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
#else
  vec3 n = gl_FrontFacing ? vNormal : -vNormal;
#endif
  vec3 ambient = n.y >= 0.0 ? mix(uAmbientEquator, uAmbientSky, n.y) : mix(uAmbientEquator, uAmbientGround, -n.y);
  float ndl = max(dot(n, uSunDirection), 0.0);
#if SHADOWS > 0
  // Surfaces turned from the sun, and those that take no shadow, skip the
  // lookup: whole blocks of pixels then pass over it.
  float shade = uShadowStrength * vEmission.w;
  if (ndl > 0.0 && shade > 0.0) ndl *= mix(1.0, ShadowAt(vShadow), shade);
#endif
  vec3 light = ambient + uSunColor * ndl;
#ifdef POINT_LIGHTS
  for (int i = 0; i < POINT_LIGHTS; ++i) {
    vec3 d = uPointPosRange[i].xyz - vWorld;
    float dist2 = dot(d, d);
    float r = uPointPosRange[i].w;
    float att = clamp(1.0 - dist2 / (r * r), 0.0, 1.0);
    light += uPointColor[i] * (att * att) * max(dot(n, d) * inversesqrt(max(dist2, 1e-8)), 0.0);
  }
#endif
  vec3 color = albedo.rgb * light;
#endif
  color += vEmission.rgb;
#ifdef FOG
  float depth = dot(vWorld - uCameraPos, uCameraForward);
  color = mix(uFogColor, color, clamp((uFogRange.y - depth) / max(uFogRange.y - uFogRange.x, 0.0001), 0.0, 1.0));
#endif
  oColor = vec4(sqrt(max(color, vec3(0.0))), albedo.a);
}
)";

inline constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
uniform mat4 uViewProj;
void main() {
#ifdef SKINNED
  gl_Position = uViewProj * SkinMatrix() * vec4(aPosition, 1.0);
#else
  gl_Position = uViewProj * mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
#endif
}
)";

inline constexpr const char* kDepthFragment = R"(
void main() {}
)";

// A full-screen triangle at the far plane; the sky colour comes from the
// view direction.
// The view direction comes from the vertices (the camera's rotation only,
// so it interpolates exactly across the one triangle) and the gradient is
// mixed in display colours: per pixel the sky pays no matrix.
inline constexpr const char* kSkyVertex = R"(
uniform mat4 uInvViewProj;  // of the view without its translation
out vec3 vDir;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
  vDir = far.xyz * sign(far.w);
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(
in vec3 vDir;
uniform vec3 uTop;  // display colours
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;  // linear
layout(location = 0) out vec4 oColor;
void main() {
  vec3 dir = normalize(vDir);
  vec3 c = dir.y >= 0.0 ? mix(uHorizon, uTop, sqrt(dir.y)) : mix(uHorizon, uBottom, sqrt(sqrt(-dir.y)));
  float sun = max(dot(dir, uSunDirection), 0.0);
  float s2 = sun * sun;
  float s6 = s2 * s2 * s2;
  // The glow added as light onto the encoded gradient: (a + b)^2 ~ a^2 + b near the sun.
  vec3 glow = uSunColor * (0.25 * s6 + 1.5 * smoothstep(0.9985, 0.9993, sun));
  oColor = vec4(sqrt(c * c + glow), 1.0);
}
)";

// The scene drawn at a reduced resolution, scaled up to the display in one
// full-screen triangle. A draw, not a framebuffer blit: the software
// rasteriser spreads a draw over its threads but filters a blit on one.
inline constexpr const char* kUpscaleVertex = R"(
out vec2 vUV;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vUV = p * 0.5 + 0.5;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

inline constexpr const char* kUpscaleFragment = R"(
in vec2 vUV;
uniform sampler2D uScene;
layout(location = 0) out vec4 oColor;
void main() { oColor = texture(uScene, vUV); }
)";

// Camera-facing quads, four vertices per particle made from gl_VertexID.
inline constexpr const char* kParticleVertex = R"(
layout(location = 0) in vec4 iPositionSize;
layout(location = 1) in vec4 iColor;
uniform mat4 uViewProj;
uniform mat4 uView;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
out float vDepth;
void main() {
  vec2 corner = vec2((gl_VertexID == 1 || gl_VertexID == 2) ? 1.0 : -1.0, gl_VertexID >= 2 ? 1.0 : -1.0);
  vec3 world = iPositionSize.xyz + (uRight * corner.x + uUp * corner.y) * (0.5 * iPositionSize.w);
  vCorner = corner;
  vColor = iColor;
  vDepth = (uView * vec4(world, 1.0)).z;
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";

inline constexpr const char* kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
in float vDepth;
uniform int uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
layout(location = 0) out vec4 oColor;
void main() {
  float a = vColor.a * (1.0 - smoothstep(0.55, 1.0, length(vCorner)));
  if (a <= 0.003) discard;
  vec3 c = vColor.rgb;
  if (uFog == 1) {
    float f = clamp((uFogRange.y - vDepth) / max(uFogRange.y - uFogRange.x, 0.0001), 0.0, 1.0);
    c = mix(uFogColor, c, f);
    a *= mix(0.35, 1.0, f);
  }
  oColor = vec4(sqrt(max(c, vec3(0.0))), a);
}
)";

inline constexpr const char* kLineVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kLineFragment = R"(
in vec4 vColor;
layout(location = 0) out vec4 oColor;
void main() { oColor = vColor; }
)";

// 2D lists: pixels with the origin top left; colours as given.
inline constexpr const char* k2DVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUV;
out vec4 vColor;
void main() {
  vUV = aUV;
  vColor = aColor;
  gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

inline constexpr const char* k2DFragment = R"(
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTexture;
layout(location = 0) out vec4 oColor;
void main() { oColor = texture(uTexture, vUV) * vColor; }
)";

}  // namespace engine::shaders
