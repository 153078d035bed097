#pragma once
// Linked shader programs kept in a folder between runs in the driver's own binary form
// (glGetProgramBinary, core since OpenGL 4.1, and GL_ARB_get_program_binary on 3.3 drivers), so
// that a start loads them instead of compiling and linking their sources again. Each program is
// one file, "<name>.glprogram", holding a key made of the driver's identity (vendor, renderer,
// version strings) and the program's sources, and a checksum of the binary. A file of another
// driver or other sources is stale and replaced quietly; a damaged one gets one log line and is
// replaced; a binary that the driver refuses (it changed in a way its strings do not show) is
// compiled from source and replaced. Off until Enable(); does nothing on a driver without
// program binary formats. Needs a current GL context for Load() and Store().
#include <cstdint>
#include <string>

namespace sf::desktop {

class ProgramBinaryCache {
public:
  /// Keeps the program files in `folder` (created on the first store); removes the temporary
  /// files a run killed in the middle of a write left there.
  static void Enable(const std::string& folder);
  static void Disable();
  static bool Enabled();

  /// The key of a program of these sources on the current context's driver.
  static uint64_t Key(const char* vertexSource, const char* fragmentSource);
  /// Links `program` (a fresh program object, no shaders attached) from the file of `name` when
  /// that file holds the binary of `key`. False when caching is off, or the file is missing,
  /// stale, damaged or refused by the driver; the caller compiles the sources then.
  static bool Load(const std::string& name, uint64_t key, unsigned program);
  /// Asks the driver to keep `program`'s binary retrievable; call before linking it.
  static void PrepareToStore(unsigned program);
  /// Writes the binary of the linked `program` as the file of `name`. A failed write is logged
  /// once and turns the cache off for the rest of the run; the next start compiles again.
  static void Store(const std::string& name, uint64_t key, unsigned program);

  /// The file that keeps the program `name` ("" while caching is off).
  static std::string FileOf(const std::string& name);
};

}  // namespace sf::desktop
