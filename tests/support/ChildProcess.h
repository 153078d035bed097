#pragma once
// Runs a piece of a test in a forked child, so that what it sets for itself (a file size limit,
// an ignored signal) or how it ends (a crash, an early exit) stays out of the test process.
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace sf::test {

/// Runs `body` in a child process and returns its exit status, or 128 + the signal that ended it.
/// The child ends with _exit: no destructors run, so a child that returns early ends like a crash.
inline int RunInChild(const std::function<int()>& body) {
  const pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace sf::test
