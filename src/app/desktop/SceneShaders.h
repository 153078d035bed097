#pragma once
// GLSL sources of the world renderer (OpenGL 3.3 core).
namespace sf::desktop::shaders {

extern const char* const kMeshVertex;      ///< instanced meshes, lit
extern const char* const kMeshFragment;
extern const char* const kDepthVertex;     ///< instanced meshes into the shadow map
extern const char* const kDepthFragment;
extern const char* const kGroundVertex;    ///< the ground quad with its grid
extern const char* const kGroundFragment;
extern const char* const kSkyVertex;       ///< full-screen sky gradient with the sun
extern const char* const kSkyFragment;
extern const char* const kParticleVertex;  ///< camera-facing particle squares
extern const char* const kParticleFragment;

}  // namespace sf::desktop::shaders
