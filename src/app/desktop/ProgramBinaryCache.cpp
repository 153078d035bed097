/*
 * Stores linked GL programs on disk and feeds them back to the driver, using one process-wide
 * state of a switch and a folder. A caller computes Key() from the sources and tries Load(); when
 * that fails it calls PrepareToStore(), compiles and links, then calls Store() with the same name
 * and key. The file's payload is the driver's format number followed by the binary, and KeyedFile
 * checks it against the key on reading. Each failure path ends in a plain compile, so the cache is
 * never needed for a correct start.
 */
#include "app/desktop/ProgramBinaryCache.h"

#include <cctype>
#include <cstring>
#include <vector>

#include <epoxy/gl.h>

#include "platform/core/Debug.h"
#include "platform/store/ContentHash.h"
#include "platform/store/DataFolders.h"
#include "platform/store/KeyedFile.h"

namespace sf::desktop {
namespace {

constexpr char kMagic[8] = {'S', 'F', 'G', 'L', 'P', 'R', 'G', '1'};
constexpr uint64_t kSeed = 0x5346'474c'5052'0001ull;  // bump when what goes into the key changes

struct CacheState {
  bool enabled = false;
  std::string folder;
};

// Built on first use, so a call made during static initialisation still finds it constructed.
CacheState& S() {
  static CacheState state;
  return state;
}

bool DriverKeepsBinaries() {
  GLint formats = 0;
  glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
  return formats > 0;
}

uint64_t HashText(const char* text, uint64_t h) {
  // glGetString() may return null on an error; that hashes like an empty string.
  const char* t = text ? text : "";
  return ContentHash::Of(t, std::strlen(t) + 1, h);  // the terminator keeps "ab"+"c" apart from "a"+"bc"
}

}  // namespace

void ProgramBinaryCache::Enable(const std::string& folder) {
  S().enabled = !folder.empty();
  S().folder = folder;
  if (S().enabled) DataFolders::RemoveStaleTempFiles(120.0, folder);  // what a killed run left half-written
}

void ProgramBinaryCache::Disable() { S() = {}; }

bool ProgramBinaryCache::Enabled() { return S().enabled; }

std::string ProgramBinaryCache::FileOf(const std::string& name) {
  if (!S().enabled) return "";
  std::string file;
  // "shadow depth" becomes "shadow-depth.glprogram". Names must differ in more than punctuation,
  // or they share one file and keep replacing each other's program. The cast matters because
  // isalnum() is undefined for negative char values.
  for (char c : name) file += std::isalnum(static_cast<unsigned char>(c)) ? c : '-';
  return S().folder + "/" + file + ".glprogram";
}

uint64_t ProgramBinaryCache::Key(const char* vertexSource, const char* fragmentSource) {
  // Each hash seeds the next, so the order of the strings counts too.
  uint64_t h = kSeed;
  for (GLenum s : {GL_VENDOR, GL_RENDERER, GL_VERSION, GL_SHADING_LANGUAGE_VERSION})
    h = HashText(reinterpret_cast<const char*>(glGetString(s)), h);
  h = HashText(vertexSource, h);
  return HashText(fragmentSource, h);
}

bool ProgramBinaryCache::Load(const std::string& name, uint64_t key, unsigned program) {
  if (!S().enabled || !DriverKeepsBinaries()) return false;
  const std::string path = FileOf(name);
  KeyedFile::Contents file = KeyedFile::Read(path, kMagic, key, kSeed, "shader cache file");
  // Equal size is refused as well: it would be a format number with no binary behind it.
  if (file.state == KeyedFile::Contents::State::Ok && file.bytes.size() <= sizeof(GLenum))
    file = {KeyedFile::Contents::State::Damaged, "too short to hold a program", {}};
  if (file.state == KeyedFile::Contents::State::Damaged)
    Debug::LogWarning("Shader cache: " + path + " is " + file.problem + "; the '" + name +
                      "' shader is compiled from its source and the file replaced.");
  if (file.state != KeyedFile::Contents::State::Ok) return false;  // a stale one is replaced quietly
  GLenum format = 0;  // the driver's binary format, then the binary
  std::memcpy(&format, file.bytes.data(), sizeof format);
  glProgramBinary(program, format, file.bytes.data() + sizeof format, static_cast<GLsizei>(file.bytes.size() - sizeof format));
  GLint linked = GL_FALSE;
  // The driver reports a refused binary through the link status, as it does for a failed link.
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (linked != GL_TRUE) {
    Debug::Log("Shader cache: the driver no longer takes the kept '" + name + "' shader; compiling it again.");
    return false;
  }
  return true;
}

void ProgramBinaryCache::PrepareToStore(unsigned program) {
  // The hint only takes effect at the next link, hence before linking.
  if (S().enabled) glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
}

void ProgramBinaryCache::Store(const std::string& name, uint64_t key, unsigned program) {
  if (!S().enabled || !DriverKeepsBinaries()) return;
  GLint length = 0;
  glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
  if (length <= 0) return;  // this program has none to give
  std::vector<char> contents(sizeof(GLenum) + static_cast<size_t>(length));
  GLenum format = 0;
  GLsizei written = 0;
  glGetProgramBinary(program, length, &written, &format, contents.data() + sizeof format);
  if (written <= 0) return;
  std::memcpy(contents.data(), &format, sizeof format);
  // The driver may write less than it announced; the unused tail must not reach the file, since
  // Load() passes everything after the format number to the driver.
  contents.resize(sizeof format + static_cast<size_t>(written));
  std::string why;
  if (!KeyedFile::Write(FileOf(name), kMagic, key, kSeed, contents.data(), contents.size(), why)) {
    Debug::LogWarning("Shader cache: the '" + name + "' shader was not kept (" + why +
                      "); no more are kept in this run and the next start compiles them again.");
    S().enabled = false;  // one line, not one per shader
  }
}

}  // namespace sf::desktop
