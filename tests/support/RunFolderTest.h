#pragma once
// A test that runs the game binary on folders of its own: `dir`, a fresh folder under /tmp,
// removed afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace sf::test {

/// The whole text of a file; "" when it cannot be read.
inline std::string ReadFile(const std::string& path) {
  std::ifstream f(path);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

class RunFolderTest : public ::testing::Test {
protected:
  void SetUp() override {
    char tmpl[] = "/tmp/shiftform-run-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
  }
  void TearDown() override {
    if (!dir.empty()) std::filesystem::remove_all(dir);
  }
  static std::string Read(const std::string& path) { return ReadFile(path); }

  std::string dir;
};

}  // namespace sf::test
