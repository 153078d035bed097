// Linked shaders kept between runs: a kept program is loaded and draws as the compiled one did;
// other sources, a damaged file or a folder that cannot be written all end in a compiled program.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <epoxy/gl.h>

#include "app/desktop/GlProgram.h"
#include "app/desktop/ProgramBinaryCache.h"
#include "app/desktop/Window.h"
#include "platform/core/Debug.h"
#include "support/RunFolderTest.h"

namespace sf::desktop {
namespace {

namespace fs = std::filesystem;

// A triangle that covers the view, in one flat colour.
const char* const kVertex = R"(#version 330 core
void main() {
  vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
  gl_Position = vec4(p, 0.0, 1.0);
}
)";
const char* const kRed = R"(#version 330 core
uniform vec4 uColour;
out vec4 fragColour;
void main() { fragColour = uColour; }
)";
// The swizzle turns the (1, 0, 0, 1) that Paint() sets into (0, 0, 1, 1), so this program paints
// blue where kRed paints red; one pixel tells which sources a program came from.
const char* const kGreen = R"(#version 330 core
uniform vec4 uColour;
out vec4 fragColour;
void main() { fragColour = uColour.gbra; }
)";

// Gives each test a small hidden GL window and a cache folder of its own inside the run folder, so
// no test finds a program kept by another.
class ProgramBinaryCacheWindowTest : public test::RunFolderTest {
protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr || *std::getenv("DISPLAY") == '\0')
      GTEST_SKIP() << "no X display (DISPLAY is unset); run under Xvfb to test the window";
    test::RunFolderTest::SetUp();
    Debug::SetEcho(false);
    // Has to be set before the window opens, as the driver reads it while the context is made; the
    // last argument 0 leaves a value already in the environment alone.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    DesktopOptions options;
    options.width = 64;
    options.height = 64;
    options.hidden = true;
    ASSERT_TRUE(window_.Open(options));
    GLint formats = 0;
    // Needs the context that Open() made. A driver may support the call and still offer no
    // formats, and then there is nothing to keep or load.
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    if (formats == 0) GTEST_SKIP() << "this driver hands out no program binaries";
    ProgramBinaryCache::Enable(dir + "/shaders");
    glGenVertexArrays(1, &vao_);
    // The tests count log lines exactly, so whatever opening the window logged is dropped first.
    Debug::ClearRecord();
  }
  // Runs after a skipped SetUp() too, when there may be no context: vao_ is still 0 then and no GL
  // call is made for it. The array goes before the window, whose context it belongs to.
  void TearDown() override {
    ProgramBinaryCache::Disable();
    if (vao_) glDeleteVertexArrays(1, &vao_);
    window_.Close();
    Debug::SetEcho(true);
    test::RunFolderTest::TearDown();
  }

  /// The colour the program paints with uColour = (1, 0, 0, 1), read back from the framebuffer.
  glm::u8vec4 Paint(GlProgram& program) {
    glViewport(0, 0, 64, 64);
    // Black is neither program's colour, so a draw that paints nothing cannot pass for either.
    glClearColor(0.f, 0.f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
    program.Use();
    program.Set("uColour", glm::vec4(1.f, 0.f, 0.f, 1.f));
    // The vertex shader works from gl_VertexID alone, but a core profile still refuses to draw
    // without a vertex array bound.
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glm::u8vec4 pixel{};
    // Nothing has been presented, so the picture is still in the back buffer.
    glReadBuffer(GL_BACK);
    glReadPixels(32, 32, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &pixel);
    return pixel;
  }
  /// A program object loaded from the kept file, or 0.
  GLuint Kept(const char* fragment) {
    // The caller owns the program returned and deletes it; after a failed load the object is
    // deleted here. Going to the cache directly matters because Build() falls back to compiling,
    // so its success alone does not show that the file was usable.
    GLuint p = glCreateProgram();
    if (ProgramBinaryCache::Load("flat colour", ProgramBinaryCache::Key(kVertex, fragment), p)) return p;
    glDeleteProgram(p);
    return 0;
  }

  Window window_;
  GLuint vao_ = 0;
};

TEST_F(ProgramBinaryCacheWindowTest, AKeptProgramLoadsAndDrawsAsTheCompiledOneDid) {
  GlProgram compiled;
  ASSERT_TRUE(compiled.Build("flat colour", kVertex, kRed));
  EXPECT_TRUE(fs::exists(ProgramBinaryCache::FileOf("flat colour")));
  const GLuint kept = Kept(kRed);
  ASSERT_NE(kept, 0u) << "the file holds these sources' program";
  glDeleteProgram(kept);

  GlProgram loaded;  // what the next start does
  ASSERT_TRUE(loaded.Build("flat colour", kVertex, kRed));
  EXPECT_EQ(Paint(loaded), Paint(compiled));
  EXPECT_EQ(Paint(loaded), glm::u8vec4(255, 0, 0, 255));
  EXPECT_EQ(Debug::CountOf(LogLevel::Warning), 0);
}

TEST_F(ProgramBinaryCacheWindowTest, OtherSourcesOrADamagedFileAreCompiledAndTheFileReplaced) {
  GlProgram first;
  ASSERT_TRUE(first.Build("flat colour", kVertex, kRed));

  // The game was updated: same name, other sources. The old binary is not used, quietly.
  EXPECT_EQ(Kept(kGreen), 0u);
  GlProgram updated;
  ASSERT_TRUE(updated.Build("flat colour", kVertex, kGreen));
  EXPECT_EQ(Paint(updated), glm::u8vec4(0, 0, 255, 255)) << "the new sources, not the kept binary";
  // There is one file per name, so keeping the new program has pushed out the old one.
  EXPECT_EQ(Kept(kRed), 0u);
  const GLuint replaced = Kept(kGreen);
  EXPECT_NE(replaced, 0u);
  glDeleteProgram(replaced);
  EXPECT_EQ(Debug::CountOf(LogLevel::Warning), 0);

  // A flipped byte, then a file cut short: each is logged once, compiled and replaced.
  const std::string path = ProgramBinaryCache::FileOf("flat colour");
  const auto size = fs::file_size(path);
  for (const char* damage : {"flip", "cut"}) {
    Debug::ClearRecord();
    if (std::string(damage) == "flip") {
      // Opening for both reading and writing keeps the contents; out alone would empty the file,
      // and this case would no longer be a single changed byte. The stream closes at the end of
      // the block, before Build() reads the file.
      std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
      f.seekp(static_cast<std::streamoff>(size - 7));
      f.put('\x5a');
    } else {
      fs::resize_file(path, size / 2);
    }
    GlProgram rebuilt;
    ASSERT_TRUE(rebuilt.Build("flat colour", kVertex, kGreen)) << damage;
    EXPECT_EQ(Paint(rebuilt), glm::u8vec4(0, 0, 255, 255)) << damage;
    // The text stops after "is ", so the same check fits both kinds of damage.
    EXPECT_EQ(Debug::Count("Shader cache: " + path + " is "), 1) << damage;
    // Also sets up the next round: "cut" has to start from a whole file, not from the one "flip"
    // damaged.
    const GLuint again = Kept(kGreen);
    EXPECT_NE(again, 0u) << damage << ": the file was replaced";
    glDeleteProgram(again);
  }
}

TEST_F(ProgramBinaryCacheWindowTest, WhatAKilledRunLeftHalfWrittenIsRemovedAtTheNextStart) {
  const std::string folder = dir + "/kept";
  fs::create_directories(folder);
  const std::string old = folder + "/mesh.glprogram.tmp-Ab12Cd", fresh = folder + "/sky.glprogram.tmp-Ef34Gh";
  std::ofstream(old) << "half";
  std::ofstream(fresh) << "being written by another copy of the game";
  std::ofstream(folder + "/ground.glprogram") << "kept";
  // Only age tells the two temporary files apart: ten minutes counts as abandoned, while one
  // written just now may belong to a copy still running.
  fs::last_write_time(old, fs::file_time_type::clock::now() - std::chrono::minutes(10));
  ProgramBinaryCache::Enable(folder);
  EXPECT_FALSE(fs::exists(old));
  EXPECT_TRUE(fs::exists(fresh));
  EXPECT_TRUE(fs::exists(folder + "/ground.glprogram"));
}

TEST_F(ProgramBinaryCacheWindowTest, AFolderThatCannotBeWrittenIsLoggedOnceAndProgramsStillBuild) {
  // A plain file where the folder should be fails for every user, whereas removed write permission
  // would not stop root.
  std::ofstream(dir + "/not-a-folder") << "x";
  ProgramBinaryCache::Enable(dir + "/not-a-folder");
  GlProgram a, b;
  ASSERT_TRUE(a.Build("one", kVertex, kRed));
  ASSERT_TRUE(b.Build("two", kVertex, kGreen));
  EXPECT_EQ(Paint(a), glm::u8vec4(255, 0, 0, 255));
  // The first program built reports the failure by name; the second fails to be kept as well but
  // adds no line, which the total of 1 below confirms.
  EXPECT_EQ(Debug::Count("Shader cache: the 'one' shader was not kept"), 1);
  EXPECT_EQ(Debug::CountOf(LogLevel::Warning), 1) << "one line, not one per shader";
}

}  // namespace
}  // namespace sf::desktop
