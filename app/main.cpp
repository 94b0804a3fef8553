/*
 * Turns the command line into options and hands them to RunGame, whose result becomes the exit
 * code.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameApp.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  auto parsed = velorin::app::ParseCommandLine(args);
  // Checked before help and version, so a faulty command line exits with 2 even when it asks for
  // them.
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "velorin: %s\n%s", parsed.error.c_str(), velorin::app::Usage().c_str());
    return 2;
  }
  if (parsed.options.help) {
    std::fputs(velorin::app::Usage().c_str(), stdout);
    return 0;
  }
  if (parsed.options.version) {
    std::printf("velorin %s\n", VELORIN_VERSION);
    return 0;
  }
  return velorin::app::RunGame(parsed.options);
}
