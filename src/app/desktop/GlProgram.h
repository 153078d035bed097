#pragma once
// A linked GLSL program with cached uniform locations. Desktop front end only.
#include <string>
#include <unordered_map>

#include <glm/glm.hpp>

namespace sf::desktop {

class GlProgram {
public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  /// Compiles and links; on failure logs the compiler's message under `name` and returns false.
  /// With the ProgramBinaryCache on, loads the program kept under `name` instead when it was
  /// made from these sources on this driver, and keeps what it links.
  bool Build(const std::string& name, const char* vertexSource, const char* fragmentSource);
  void Destroy();
  void Use() const;
  bool Ok() const { return id_ != 0; }

  void Set(const char* uniform, int value);
  void Set(const char* uniform, float value);
  void Set(const char* uniform, const glm::vec2& value);
  void Set(const char* uniform, const glm::vec3& value);
  void Set(const char* uniform, const glm::vec4& value);
  void Set(const char* uniform, const glm::mat4& value);

private:
  int Location(const char* uniform);
  unsigned id_ = 0;
  std::unordered_map<std::string, int> locations_;
};

}  // namespace sf::desktop
