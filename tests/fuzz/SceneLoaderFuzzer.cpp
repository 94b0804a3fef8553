// libFuzzer entry for the scene loader (see CMakeLists.txt here).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "SceneLoaderFuzz.h"

namespace {
// Filled once before the first input and shared by all later runs, so the types are not registered
// again for each input.
engine::TypeRegistry* types = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetConsole(false);
  types = new engine::TypeRegistry();
  engine::testing::SetUpFuzzWorld(*types);
  return 0;
}

// A problem is printed and then turned into an abort, which makes libFuzzer keep the input as a
// failing one.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string problem =
      engine::testing::FuzzSceneLoaderOnce(*types, std::string_view(reinterpret_cast<const char*>(data), size));
  if (!problem.empty()) {
    std::fprintf(stderr, "%s\n", problem.c_str());
    std::abort();
  }
  return 0;
}
