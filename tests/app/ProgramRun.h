#pragma once
// Runs the game's program with a command line, as a player or CI would.

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace velorin::app {

struct ProgramRun {
  int exitCode = -1;
  std::string output;  // stdout and stderr
};

inline ProgramRun RunProgram(const std::string& binary, const std::string& args, const std::string& env = "") {
  std::string command = env + " '" + binary + "' " + args + " 2>&1";
  ProgramRun r;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return r;
  std::array<char, 4096> buffer{};
  std::size_t n;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) r.output.append(buffer.data(), n);
  int status = pclose(pipe);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

inline ProgramRun RunVelorin(const std::string& args, const std::string& env = "") {
  return RunProgram(VELORIN_BINARY, args, env);
}

}  // namespace velorin::app
