// Whether the default sound output is worth probing: with no card and no
// server, the sound library's drivers would only print their failures.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/AudioDevice.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

// Builds a small directory tree in place of the machine's own device and runtime folders, so the
// answer does not depend on where the test runs.
TEST(SoundOutput, IsProbedOnlyWhenACardOrAServerOrAChosenDriverIsThere) {
  // The process id keeps test runs at the same time out of each other's tree.
  const fs::path root = fs::temp_directory_path() / ("velorin-sound-" + std::to_string(::getpid()));
  struct Case {
    const char* name;
    std::vector<const char*> files;  // made under root
    const char* drivers;
    const char* pulseServer;
    bool probed;
  };
  // The first case shows that dev/snd alone proves nothing: timer and seq can be there without a
  // card, and only a playback device counts. In the last two cases no file exists, so the setting
  // alone decides.
  const Case cases[] = {
      {"nothing at all (a server machine)", {"dev/snd/timer", "dev/snd/seq"}, "", "", false},
      {"an ALSA playback device", {"dev/snd/pcmC0D0p"}, "", "", true},
      {"an OSS device", {"dev/dsp"}, "", "", true},
      {"a PulseAudio socket", {"run/pulse/native"}, "", "", true},
      {"a PipeWire socket", {"run/pipewire-0"}, "", "", true},
      {"a remote PulseAudio server", {}, "", "tcp:sound.local", true},
      {"drivers chosen by the player", {}, "null", "", true},
  };
  for (const Case& c : cases) {
    // Cleared for each case, or a device left by the one before would turn a later answer to true.
    fs::remove_all(root);
    fs::create_directories(root / "dev");
    fs::create_directories(root / "run");
    for (const char* f : c.files) {
      fs::create_directories((root / f).parent_path());
      // An empty regular file is enough, as the answer rests on names being present and not on
      // opening a device or socket.
      std::ofstream(root / f) << "";
    }
    SoundOutputPlaces places;
    places.drivers = c.drivers;
    places.pulseServer = c.pulseServer;
    places.runtimeDir = (root / "run").string();
    places.devDir = (root / "dev").string();
    EXPECT_EQ(SoundOutputMayExist(places), c.probed) << c.name;
  }
  fs::remove_all(root);
}

}  // namespace
}  // namespace engine
