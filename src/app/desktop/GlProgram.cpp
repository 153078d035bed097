/*
 * Obtains a GL program from a cached binary or, failing that, by compiling and linking its two
 * sources, then sets uniforms through remembered locations. Build drops the earlier program first,
 * so after a failed build the object holds none. The setters write to whichever program is current
 * in GL, so Use has to come before Set.
 */
#include "app/desktop/GlProgram.h"

#include <vector>

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include "app/desktop/ProgramBinaryCache.h"
#include "platform/core/Debug.h"

namespace sf::desktop {
namespace {

GLuint Compile(const std::string& name, GLenum type, const char* source) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // At least one zeroed byte, so data() is a valid empty string even when the driver has no log.
    std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
    glGetShaderInfoLog(s, static_cast<GLsizei>(log.size()), nullptr, log.data());
    Debug::LogError("Shader '" + name + (type == GL_VERTEX_SHADER ? "' (vertex)" : "' (fragment)") +
                    " does not compile: " + log.data());
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

GlProgram::~GlProgram() { Destroy(); }

bool GlProgram::Build(const std::string& name, const char* vertexSource, const char* fragmentSource) {
  Destroy();
  const bool cached = ProgramBinaryCache::Enabled();
  const uint64_t key = cached ? ProgramBinaryCache::Key(vertexSource, fragmentSource) : 0;
  if (cached) {
    GLuint kept = glCreateProgram();
    if (ProgramBinaryCache::Load(name, key, kept)) {
      id_ = kept;
      return true;
    }
    glDeleteProgram(kept);  // a refused binary can leave the program object unusable
  }
  GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
  GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
  // Checked only after both compiles, so one build logs the errors of both stages. A zero handle
  // marks the stage that failed.
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return false;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  // Program parameters take effect at the next link, so preparation has to come before it.
  if (cached) ProgramBinaryCache::PrepareToStore(p);
  glLinkProgram(p);
  // While attached, a shader is only flagged for deletion; it goes away together with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
    glGetProgramInfoLog(p, static_cast<GLsizei>(log.size()), nullptr, log.data());
    Debug::LogError("Shader '" + name + "' does not link: " + log.data());
    glDeleteProgram(p);
    return false;
  }
  id_ = p;
  if (cached) ProgramBinaryCache::Store(name, key, p);
  return true;
}

void GlProgram::Destroy() {
  if (id_) glDeleteProgram(id_);
  id_ = 0;
  // Locations belong to one linked program; kept ones could name other uniforms after a rebuild.
  locations_.clear();
}

void GlProgram::Use() const { glUseProgram(id_); }

int GlProgram::Location(const char* uniform) {
  auto it = locations_.find(uniform);
  if (it != locations_.end()) return it->second;
  const int loc = glGetUniformLocation(id_, uniform);
  // A name the program lacks is remembered as -1, which the glUniform calls silently ignore.
  locations_.emplace(uniform, loc);
  return loc;
}

void GlProgram::Set(const char* u, int v) { glUniform1i(Location(u), v); }
void GlProgram::Set(const char* u, float v) { glUniform1f(Location(u), v); }
void GlProgram::Set(const char* u, const glm::vec2& v) { glUniform2fv(Location(u), 1, glm::value_ptr(v)); }
void GlProgram::Set(const char* u, const glm::vec3& v) { glUniform3fv(Location(u), 1, glm::value_ptr(v)); }
void GlProgram::Set(const char* u, const glm::vec4& v) { glUniform4fv(Location(u), 1, glm::value_ptr(v)); }
// No transpose: glm stores matrices by column, as GL expects.
void GlProgram::Set(const char* u, const glm::mat4& v) { glUniformMatrix4fv(Location(u), 1, GL_FALSE, glm::value_ptr(v)); }

}  // namespace sf::desktop
