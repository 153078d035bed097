#pragma once
// Runs the game binary in a child process, the way players and scripts do, and collects what it
// printed on standard output and its exit status.
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace sf::test {

struct GameRun {
  int status = -1;  ///< exit status; -1 when it did not exit normally
  std::string out;  ///< standard output (standard error is dropped)
};

inline GameRun RunGame(const std::string& args) {
  const std::string cmd = std::string(SHIFTFORM_BINARY) + " " + args + " 2>/dev/null";
  GameRun r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  const int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

}  // namespace sf::test
