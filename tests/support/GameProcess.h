#pragma once
// Runs the game binary in a child process, the way players and scripts do, and collects its exit
// status and what it printed.
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace sf::test {

struct GameRun {
  int status = -1;  ///< exit status; -1 when it did not exit normally
  std::string out;  ///< what the run printed (see the two functions below)
};

/// Runs `command` in a shell and collects its standard output and exit status.
inline GameRun RunCommand(const std::string& command) {
  GameRun r;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  const int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

/// The game with `args`, `prefix` before the binary (environment settings, or a shell that limits
/// the child); `out` holds standard output and standard error together, or without `withStderr`
/// standard output only (for output that is parsed, such as --print-prefs).
inline GameRun RunGameBinary(const std::string& args, const std::string& prefix = "", bool withStderr = true) {
  return RunCommand(prefix + " " + SHIFTFORM_BINARY + " " + args + (withStderr ? " 2>&1" : " 2>/dev/null"));
}

/// The game with `args`; `out` is its standard output only.
inline GameRun RunGame(const std::string& args) { return RunGameBinary(args, "", false); }

}  // namespace sf::test
