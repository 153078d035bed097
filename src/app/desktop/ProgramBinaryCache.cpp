#include "app/desktop/ProgramBinaryCache.h"

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <epoxy/gl.h>

#include "platform/core/Debug.h"
#include "platform/store/AtomicFile.h"
#include "platform/store/ContentHash.h"

namespace sf::desktop {
namespace {

constexpr char kMagic[8] = {'S', 'F', 'G', 'L', 'P', 'R', 'G', '1'};
constexpr uint64_t kSeed = 0x5346'474c'5052'0001ull;  // bump when what goes into the key changes

struct FileHeader {
  char magic[8];
  uint64_t key;
  uint32_t format;  // the driver's binary format (GLenum)
  uint32_t reserved;
  uint64_t size;      // bytes of binary after the header
  uint64_t checksum;  // of those bytes
};

struct CacheState {
  bool enabled = false;
  std::string folder;
};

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
  const char* t = text ? text : "";
  return ContentHash::Of(t, std::strlen(t) + 1, h);  // the terminator keeps "ab"+"c" apart from "a"+"bc"
}

}  // namespace

void ProgramBinaryCache::Enable(const std::string& folder) {
  S().enabled = !folder.empty();
  S().folder = folder;
}

void ProgramBinaryCache::Disable() { S() = {}; }

bool ProgramBinaryCache::Enabled() { return S().enabled; }

std::string ProgramBinaryCache::FileOf(const std::string& name) {
  if (!S().enabled) return "";
  std::string file;
  for (char c : name) file += std::isalnum(static_cast<unsigned char>(c)) ? c : '-';
  return S().folder + "/" + file + ".glprogram";
}

uint64_t ProgramBinaryCache::Key(const char* vertexSource, const char* fragmentSource) {
  uint64_t h = kSeed;
  for (GLenum s : {GL_VENDOR, GL_RENDERER, GL_VERSION, GL_SHADING_LANGUAGE_VERSION})
    h = HashText(reinterpret_cast<const char*>(glGetString(s)), h);
  h = HashText(vertexSource, h);
  return HashText(fragmentSource, h);
}

bool ProgramBinaryCache::Load(const std::string& name, uint64_t key, unsigned program) {
  if (!S().enabled || !DriverKeepsBinaries()) return false;
  const std::string path = FileOf(name);
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return false;
  auto damaged = [&](const char* why) {
    Debug::LogWarning("Shader cache: " + path + " is " + why + "; the '" + name +
                      "' shader is compiled from its source and the file replaced.");
    return false;
  };
  std::ifstream in(path, std::ios::binary);
  FileHeader h{};
  if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return damaged("unreadable or cut short");
  if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0) return damaged("not a shader cache file");
  if (h.key != key) return false;  // another driver or other sources: rebuilt and replaced
  const auto fileSize = std::filesystem::file_size(path, ec);
  if (ec || fileSize != sizeof h + h.size) return damaged("of the wrong length");
  std::vector<char> binary(static_cast<size_t>(h.size));
  if (!in.read(binary.data(), static_cast<std::streamsize>(binary.size()))) return damaged("unreadable");
  if (ContentHash::Of(binary.data(), binary.size(), kSeed) != h.checksum) return damaged("damaged (checksum)");
  glProgramBinary(program, h.format, binary.data(), static_cast<GLsizei>(binary.size()));
  GLint linked = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (linked != GL_TRUE) {
    Debug::Log("Shader cache: the driver no longer takes the kept '" + name + "' shader; compiling it again.");
    return false;
  }
  return true;
}

void ProgramBinaryCache::PrepareToStore(unsigned program) {
  if (S().enabled) glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
}

void ProgramBinaryCache::Store(const std::string& name, uint64_t key, unsigned program) {
  if (!S().enabled || !DriverKeepsBinaries()) return;
  GLint length = 0;
  glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
  if (length <= 0) return;  // this program has none to give
  std::vector<char> binary(static_cast<size_t>(length));
  GLenum format = 0;
  GLsizei written = 0;
  glGetProgramBinary(program, length, &written, &format, binary.data());
  if (written <= 0) return;
  binary.resize(static_cast<size_t>(written));
  FileHeader h{};
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.key = key;
  h.format = format;
  h.size = binary.size();
  h.checksum = ContentHash::Of(binary.data(), binary.size(), kSeed);
  std::string contents(reinterpret_cast<const char*>(&h), sizeof h);
  contents.append(binary.data(), binary.size());
  std::error_code ec;
  std::filesystem::create_directories(S().folder, ec);
  std::string why;
  if (!WriteFileAtomically(FileOf(name), contents, why)) {
    Debug::LogWarning("Shader cache: the '" + name + "' shader was not kept (" + why +
                      "); no more are kept in this run and the next start compiles them again.");
    S().enabled = false;  // one line, not one per shader
  }
}

}  // namespace sf::desktop
