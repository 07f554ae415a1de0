#pragma once
// Runs a command line through the shell, as a user types it: what it writes
// to standard output (and whatever the command line redirects there) and
// its exit status (-1 when it did not exit normally or could not start).
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace korvex::test {

struct CommandOutput {
  int status = -1;
  std::string out;
};

inline CommandOutput run_command(const std::string& command) {
  CommandOutput r;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf{};
  while (std::fgets(buf.data(), buf.size(), p)) r.out += buf.data();
  const int raw = pclose(p);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

}  // namespace korvex::test
