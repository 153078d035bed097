/*
 * Supplies the GLSL sources for meshes, the sun's depth map, the ground, the sky and particles as
 * plain strings; nothing is compiled here. The mesh and ground fragment shaders both paste in
 * SF_LIGHTING, so they get the same sun, shadow and fog from the world and light-space positions
 * their vertex shaders pass on. Attribute locations and uniform names are the contract with the
 * code that feeds these programs, so a change here needs the same change there.
 */
#include "app/desktop/SceneShaders.h"

namespace sf::desktop::shaders {

// Lighting shared by meshes and the ground: sun (lambert) with a 3x3 filtered shadow map,
// an ambient term that is a little brighter on faces turned up, then linear distance fog.
//
// The sun's map may wrap around (the one kept from frame to frame): a point is read at its place
// in the box plus uShadowRing, the texel where the box's corner lies in the map.
//
// The 3x3 filter is nine bilinear shadow compares one texel apart: together they weigh the 4x4
// texels around the point by (1 - f, 1, 1, f) along each axis, f being the point's place between
// texel centres. Where the driver can gather (four compares in one fetch), four gathers read those
// sixteen compares and the shader weighs them itself: the same sum at under half the texture
// work, which is most of a software rasteriser's cost for a lit pixel. The gathers are aimed at
// the corner between texel centres, so the texels they read are the ones the weights are for.
#define SF_LIGHTING                                                                          \
  "#extension GL_ARB_gpu_shader5 : enable\n"                                                 \
  "uniform vec3 uLightDir;\n"                                                                \
  "uniform vec3 uLightColour;\n"                                                             \
  "uniform vec3 uAmbient;\n"                                                                 \
  "uniform vec3 uCameraPos;\n"                                                               \
  "uniform vec3 uFogColour;\n"                                                               \
  "uniform vec2 uFog;\n"                                                                     \
  "uniform sampler2DShadow uShadowMap;\n"                                                    \
  "uniform vec2 uShadowRing;\n"                                                              \
  "uniform int uShadows;\n"                                                                  \
  "uniform float uShadowTexel;\n"                                                            \
  "float Shadow(vec4 lp, float ndotl) {\n"                                                   \
  "  if (uShadows == 0) return 1.0;\n"                                                       \
  "  vec3 p = lp.xyz / lp.w * 0.5 + 0.5;\n"                                                  \
  "  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;\n"  \
  "  float bias = mix(0.0025, 0.0006, ndotl);\n"                                             \
  "  float z = p.z - bias;\n"                                                                \
  "#ifdef GL_ARB_gpu_shader5\n"                                                              \
  "  vec2 t = p.xy * vec2(textureSize(uShadowMap, 0)) - 0.5;\n"                              \
  "  vec2 f = fract(t);\n"                                                                   \
  "  vec2 g = 1.0 - f;\n"                                                                    \
  "  vec2 k = (floor(t) + 1.0 + uShadowRing) * uShadowTexel;\n"                              \
  "  float s = dot(textureGatherOffset(uShadowMap, k, z, ivec2(-1, -1)),\n"                  \
  "                vec4(g.x, 1.0, g.y, g.x * g.y))\n"                                        \
  "          + dot(textureGatherOffset(uShadowMap, k, z, ivec2(1, -1)),\n"                   \
  "                vec4(1.0, f.x, f.x * g.y, g.y))\n"                                        \
  "          + dot(textureGatherOffset(uShadowMap, k, z, ivec2(-1, 1)),\n"                   \
  "                vec4(g.x * f.y, f.y, 1.0, g.x))\n"                                        \
  "          + dot(textureGatherOffset(uShadowMap, k, z, ivec2(1, 1)),\n"                    \
  "                vec4(f.y, f.x * f.y, f.x, 1.0));\n"                                       \
  "#else\n"                                                                                  \
  "  vec2 k = p.xy + uShadowRing * uShadowTexel;\n"                                          \
  "  float s = 0.0;\n"                                                                       \
  "  for (int x = -1; x <= 1; ++x)\n"                                                        \
  "    for (int y = -1; y <= 1; ++y)\n"                                                      \
  "      s += texture(uShadowMap, vec3(k + vec2(x, y) * uShadowTexel, z));\n"                \
  "#endif\n"                                                                                 \
  "  s /= 9.0;\n"                                                                            \
  "  vec2 edge = min(p.xy, 1.0 - p.xy);\n"                                                   \
  "  return mix(1.0, s, clamp(min(edge.x, edge.y) * 20.0, 0.0, 1.0));\n"                     \
  "}\n"                                                                                      \
  "vec3 Shade(vec3 albedo, vec3 n, vec4 lp) {\n"                                             \
  "  float ndotl = max(dot(n, -uLightDir), 0.0);\n"                                          \
  "  float sun = ndotl > 0.0 ? ndotl * Shadow(lp, ndotl) : 0.0;\n"                           \
  "  vec3 ambient = uAmbient * (0.8 + 0.2 * n.y);\n"                                         \
  "  return albedo * (ambient + uLightColour * sun);\n"                                      \
  "}\n"                                                                                      \
  "vec3 Fogged(vec3 c, vec3 world) {\n"                                                      \
  "  float d = length(world - uCameraPos);\n"                                                \
  "  float f = clamp((d - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);\n"               \
  "  return mix(c, uFogColour, f);\n"                                                        \
  "}\n"

// A matrix attribute takes one location per column: iModel fills 2 to 5 and iNormal 6 to 8, which
// is why the colour sits at 9. Normals have their own matrix because under uneven scaling the
// model matrix would tilt them off the surface.
const char* const kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 iModel;
layout(location = 6) in mat3 iNormal;
layout(location = 9) in vec4 iColour;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColour;
out vec4 vLightPos;
void main() {
  vec4 w = iModel * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vNormal = iNormal * aNormal;
  vColour = iColour;
  vLightPos = uLightViewProj * w;
  gl_Position = uViewProj * w;
}
)";

// The #version line has to come before the #extension directive that opens SF_LIGHTING. The normal
// is normalised again because interpolation between vertices shortens it. Shade() skips the shadow
// lookup on faces turned from the sun, and Shadow() uses a larger depth bias at grazing light
// (0.0025 at ndotl 0, 0.0006 at 1) to keep surfaces from shadowing themselves. Shadows fade out
// over the outer 5% of the box, so its border shows no hard line. Fog comes after lighting and
// leaves alpha alone.
const char* const kMeshFragment = "#version 330 core\n" SF_LIGHTING R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColour;
in vec4 vLightPos;
out vec4 fragColour;
void main() {
  vec3 n = normalize(vNormal);
  fragColour = vec4(Fogged(Shade(vColour.rgb, n, vLightPos), vWorld), vColour.a);
}
)";

// Uses the same locations for position and model matrix as kMeshVertex, so vertex arrays laid out
// for meshes fit here too; normals and colours are not read.
const char* const kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 2) in mat4 iModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * (iModel * vec4(aPos, 1.0)); }
)";

// Empty because the rasteriser supplies the depth by itself and no colour is wanted.
const char* const kDepthFragment = R"(#version 330 core
void main() {}
)";

// Stretches a flat patch around uOrigin: a corner at aPos.x 0.5 with uExtent 200 lands 100 units
// away. aPos.y is ignored, so the plane lies at uOrigin.y. The pattern is worked out from vWorld,
// so moving uOrigin does not drag the grid along.
const char* const kGroundVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform vec3 uOrigin;
uniform float uExtent;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
out vec3 vWorld;
out vec4 vLightPos;
void main() {
  vec3 w = uOrigin + vec3(aPos.x * uExtent, 0.0, aPos.z * uExtent);
  vWorld = w;
  vLightPos = uLightViewProj * vec4(w, 1.0);
  gl_Position = uViewProj * vec4(w, 1.0);
}
)";

// Lines() measures the distance to the nearest whole cell number, so 3.1 gives 0.1, and divides it
// by the cells one pixel spans, which keeps the line width steady on screen. Lines are at full
// strength until a pixel spans a twelfth of a cell and gone at a quarter. The second call, on
// cells / 5, marks every fifth line more strongly and lasts five times as far. GLSL's mod() is not
// negative here, so the checker carries on unbroken across the origin.
const char* const kGroundFragment = "#version 330 core\n" SF_LIGHTING R"(
uniform vec3 uGroundColour;
uniform vec3 uLineColour;
uniform float uCell;
in vec3 vWorld;
in vec4 vLightPos;
out vec4 fragColour;
float Lines(vec2 cells, float width) {
  vec2 d = fwidth(cells);
  vec2 g = abs(fract(cells - 0.5) - 0.5) / max(d * width, vec2(1e-4));
  // Lines thinner than a pixel fade out instead of shimmering.
  float fade = clamp(1.5 - max(d.x, d.y) * 6.0, 0.0, 1.0);
  return (1.0 - clamp(min(g.x, g.y), 0.0, 1.0)) * fade;
}
void main() {
  vec2 cells = vWorld.xz / uCell;
  float line = max(Lines(cells, 1.2) * 0.7, Lines(cells / 5.0, 2.0));
  // A faint checker every cell so sliding over the ground reads even between lines.
  vec2 c = floor(cells);
  float checker = mod(c.x + c.y, 2.0) * 0.035;
  vec3 albedo = mix(uGroundColour * (1.0 - checker), uLineColour, line);
  fragColour = vec4(Fogged(Shade(albedo, vec3(0.0, 1.0, 0.0), vLightPos), vWorld), 1.0);
}
)";

// Vertex numbers 0, 1 and 2 give (-1,-1), (3,-1) and (-1,3): one triangle that covers the whole
// view without a vertex buffer. With z equal to w the sky lies on the far plane, so a depth test
// must accept equal values for it to show against depth cleared to 1.
const char* const kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Takes the pixel's point on the far plane back to the world and subtracts the camera to get the
// view direction. Directions below the horizon keep the horizon colour. The two powers make a
// small disc and a wide halo: 5 degrees off the sun the first is down to about 0.03 while the
// second is still about 0.96.
const char* const kSkyFragment = R"(#version 330 core
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform vec3 uSky;
uniform vec3 uHorizon;
uniform vec3 uLightDir;
uniform vec3 uLightColour;
in vec2 vNdc;
out vec4 fragColour;
void main() {
  vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - uCameraPos);
  float up = clamp(dir.y, 0.0, 1.0);
  vec3 c = mix(uHorizon, uSky, pow(up, 0.6));
  float sun = max(dot(dir, -uLightDir), 0.0);
  c += uLightColour * (pow(sun, 900.0) * 1.5 + pow(sun, 12.0) * 0.12);
  fragColour = vec4(c, 1.0);
}
)";

// Offsets each corner along the camera's right and up axes so the quad faces the view. Both must
// be unit vectors, or the particle changes size.
const char* const kParticleVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPosSize;
layout(location = 2) in vec4 iColour;
uniform mat4 uViewProj;
uniform vec3 uCamRight;
uniform vec3 uCamUp;
out vec4 vColour;
out vec2 vCorner;
out vec3 vWorld;
void main() {
  vec3 w = iPosSize.xyz + (uCamRight * aCorner.x + uCamUp * aCorner.y) * iPosSize.w;
  vWorld = w;
  vColour = iColour;
  vCorner = aCorner;
  gl_Position = uViewProj * vec4(w, 1.0);
}
)";

// Cuts the quad to a soft disc, solid to 0.6 of the radius and gone where vCorner is 0.5 long, so
// iPosSize.w is the diameter. Nearly clear pixels are dropped before the fog is worked out. Fog
// tints the colour here and leaves alpha as it is, unlike the streaks' glow, which it dims.
const char* const kParticleFragment = R"(#version 330 core
uniform vec3 uCameraPos;
uniform vec3 uFogColour;
uniform vec2 uFog;
in vec4 vColour;
in vec2 vCorner;
in vec3 vWorld;
out vec4 fragColour;
void main() {
  float r = length(vCorner) * 2.0;
  float a = vColour.a * (1.0 - smoothstep(0.6, 1.0, r));
  if (a <= 0.004) discard;
  float d = length(vWorld - uCameraPos);
  float f = clamp((d - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
  fragColour = vec4(mix(vColour.rgb, uFogColour, f), a);
}
)";

#undef SF_LIGHTING

}  // namespace sf::desktop::shaders
