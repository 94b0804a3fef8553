/*
 * Plays a short Theora clip through a video player on the stepped clock and checks its events, its
 * timing and the pixels it leaves in its texture. The shared fixture connects counters to the
 * player's events before a test gives it a url, so a test only has to start the player, run frames
 * and read the counters. Two tests switch drawing off to show that time and events go on while the
 * conversion of pictures waits. The last part derives broken files from the real clip, writes each
 * into a temporary assets folder and expects exactly one error with the right reason.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <ogg/ogg.h>

#include "UiFixture.h"
#include "engine/core/PngFile.h"
#include "engine/ui/ImageFile.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/VideoPlayer.h"

namespace engine::testing {
namespace {

namespace fs = std::filesystem;

// Reads in binary so that no byte is translated. A file that cannot be opened gives an empty
// string.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class VideoTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    ui::SpriteLibrary::Get(*engine).SetRoot(VELORIN_TEST_ASSETS);
    ui::Canvas* canvas = MakeCanvas();
    screen = MakeRect("logo", canvas, 0, 0, 1280, 720)->gameObject()->AddComponent<ui::RawImage>();
    player = screen->gameObject()->AddComponent<ui::VideoPlayer>();
    // The player and the image sit on the same object, but the player still has to be told which
    // image to show its texture in.
    player->targetImage = screen;
    player->prepareCompleted.AddListener([this](ui::VideoPlayer*) { ++prepared; });
    player->started.AddListener([this](ui::VideoPlayer*) { ++started; });
    player->loopPointReached.AddListener([this](ui::VideoPlayer*) {
      ++ended;
      // Taken from the unscaled clock, because a test stops the scaled one while the video plays.
      endTime = engine->clock().unscaledTime;
    });
    player->errorReceived.AddListener([this](ui::VideoPlayer*, const std::string& m) { errors.push_back(m); });
  }
  // Samples the middle column at row 140 and reads the first three bytes there as red, green and
  // blue. The texture must already hold a picture, since an empty one has no such row.
  Color CentrePixel() {
    const engine::Image& img = *player->texture();
    const std::uint8_t* p = img.at(img.width / 2, 140);
    return Color::FromBytes(p[0], p[1], p[2]);
  }

  ui::RawImage* screen = nullptr;
  ui::VideoPlayer* player = nullptr;
  int prepared = 0, started = 0, ended = 0;
  // Stays negative until an end is reached, so it cannot be mistaken for a time on the clock.
  double endTime = -1;
  std::vector<std::string> errors;
};

// Follows one run from preparing to the end: 60 pictures at 24 a second last 2.5 s. Numbers are
// checked on the way, and two pixel samples show that the picture really changes.
TEST_F(VideoTest, PlaysTheLogoToItsEndIntoTheImage) {
  player->url = "video/logo.ogv";
  player->Prepare();
  EXPECT_EQ(prepared, 0);  // told in the next update, not from inside Prepare
  Frames(1);
  ASSERT_EQ(prepared, 1) << (errors.empty() ? "" : errors.front());
  ASSERT_TRUE(player->isPrepared());
  EXPECT_EQ(player->width(), 640);
  EXPECT_EQ(player->height(), 360);
  EXPECT_EQ(player->frameRate(), 24);
  EXPECT_EQ(screen->texture, player->texture());
  Color dark = CentrePixel();  // the first frame fades in from black
  EXPECT_LT(dark.r + dark.g + dark.b, 0.1f);

  // Read before Play, so the length measured at the end includes the frame in which playing
  // starts.
  const double startTime = engine->clock().unscaledTime;
  player->Play();
  Frames(1);
  EXPECT_EQ(started, 1);
  engine->clock().timeScale = 0;  // a paused game does not hold the video
  engine->RunFor(0);
  for (int i = 0; i < 90; ++i) Frames(1);  // 1.5 s
  // After 90 steps the picture number should be near 36. The margin of 1.5 allows for the start
  // falling between two pictures.
  EXPECT_NEAR(double(player->frame()), 1.5 * 24, 1.5);
  Color lit = CentrePixel();  // the amber keyhole
  EXPECT_GT(lit.r, 0.7f);
  EXPECT_GT(lit.r, lit.b + 0.3f);
  std::string error, where = ::testing::TempDir() + "velorin_logo_frame.png";
  EXPECT_TRUE(engine::WritePng(where, *player->texture(), &error)) << error;  // to look at

  // About one second of video is left. The limit of 120 frames, two seconds, keeps a player that
  // never ends from hanging the test.
  for (int i = 0; i < 120 && ended == 0; ++i) Frames(1);
  EXPECT_EQ(ended, 1);
  // The margin is 2.5 / 60 + 1 / 24, about 0.083 s or five steps of the clock, for an end that is
  // noticed only in an update.
  EXPECT_NEAR(endTime - startTime, 2.5, 2.5 / 60 + 1.0 / 24);
  EXPECT_FALSE(player->isPlaying());
  // Pictures count from 0, so the last of the 60 is 59 and it stays current after the end.
  EXPECT_EQ(player->frame(), 59);
  // Half a second more shows that the end is told once and not again in each later update.
  Frames(30);
  EXPECT_EQ(ended, 1);
  EXPECT_TRUE(errors.empty());
}

// Keeps the texture's version and centre colour from before an undrawn stretch. Unchanged pixels
// show that no picture was converted, while the frame number shows that the time went on.
TEST_F(VideoTest, FramesNobodyDrawsAreConvertedOnlyWhenAFrameIsDrawn) {
  player->url = "video/logo.ogv";
  player->Prepare();
  Frames(1);
  player->Play();
  engine->screen().drawn = false;  // a headless run that draws nothing
  const std::uint32_t before = player->texture()->version;
  const Color dark = CentrePixel();
  for (int i = 0; i < 90; ++i) Frames(1);
  EXPECT_NEAR(double(player->frame()), 1.5 * 24, 1.5) << "the video keeps its time";
  const Color still = CentrePixel();
  EXPECT_NEAR(still.r + still.g + still.b, dark.r + dark.g + dark.b, 0.01f)
      << "no picture converted while nothing draws";
  engine->screen().drawn = true;
  // A single drawn frame has to jump straight to the picture for 1.5 s, without working through
  // those passed over.
  Frames(1);
  EXPECT_GT(player->texture()->version, before);
  EXPECT_GT(CentrePixel().r, 0.7f) << "the drawn frame shows the picture of the video's time";
}

// Preparing must finish without a picture. RTLD_NOLOAD asks whether the library is already in the
// process and does not load it, so the test can look for the decoder without bringing it in.
TEST_F(VideoTest, TheFirstPictureOfAnUndrawnRunWaitsForADrawnFrame) {
  // Each test runs in a process of its own under ctest; run together, an earlier one may have loaded it.
  const bool decoderLoadedBefore = dlopen("libtheoradec.so.1", RTLD_NOW | RTLD_NOLOAD) != nullptr;
  engine->screen().drawn = false;
  player->url = "video/logo.ogv";
  player->Prepare();
  Frames(3);
  ASSERT_EQ(prepared, 1) << (errors.empty() ? "" : errors.front());
  EXPECT_EQ(player->texture()->width, 0) << "nothing converted while nothing draws";
  // The check means something only if the decoder was absent at the start, as a library loaded
  // earlier may still be there.
  if (!decoderLoadedBefore) {
    EXPECT_EQ(dlopen("libtheoradec.so.1", RTLD_NOW | RTLD_NOLOAD), nullptr) << "nor the decoder loaded";
  }
  engine->screen().drawn = true;
  Frames(1);
  ASSERT_GT(player->texture()->width, 0);
  const Color first = CentrePixel();
  EXPECT_LT(first.r + first.g + first.b, 0.3f) << "the first frame, still dark";
  // Play was never called, so drawing shows the first picture but does not move the time on.
  EXPECT_EQ(player->frame(), 0);
}

// Play is called without Prepare, so the player has to prepare by itself. With a length of 2.5 s
// the ends fall near 2.5 s and 5 s, and the last second leaves it near picture 24, under the limit
// of 30.
TEST_F(VideoTest, ALoopingVideoStartsAgainAtEachEnd) {
  player->url = "video/logo.ogv";
  player->isLooping = true;
  player->Play();
  for (int i = 0; i < 60 * 6; ++i) Frames(1);  // 6 s: two ends
  EXPECT_EQ(ended, 2);
  EXPECT_TRUE(player->isPlaying());
  EXPECT_LT(player->frame(), 30);
}

// One row of the table of failures. The maker turns the real clip's bytes into the file to test,
// and an empty result means that no file is written.
struct BadFile {
  const char* name;
  const char* url;
  // Makes the file in the test's assets folder from the real video's bytes.
  std::string (*make)(const std::string& video);
  // Part of the expected message, not the whole of it.
  const char* reason;
};

std::string Missing(const std::string&) {
  return {};
}
// Cuts the clip while its headers are still being read, so preparing can never finish.
std::string Truncated(const std::string& v) {
  return v.substr(0, 3000);
}
std::string NotOgg(const std::string&) {
  return "Key,English\nmenu_play,Play\n";
}
// Flips bits in 64 bytes from the middle on. XOR with a value other than zero changes each of
// them, and the page checksums of Ogg no longer match there. The start stays whole, so the fault
// shows only once reading gets that far.
std::string Corrupted(const std::string& v) {
  std::string s = v;
  for (std::size_t i = s.size() / 2; i < s.size() / 2 + 64; ++i) s[i] = char(s[i] ^ 0x5A);
  return s;
}
// An Ogg file of one stream holding one packet.
std::string OnePacketStream(std::string bytes) {
  ogg_stream_state os;
  ogg_stream_init(&os, 7);
  // The 1 marks the packet as the first of its stream, which a reader needs in order to recognise
  // a new stream.
  ogg_packet p{reinterpret_cast<unsigned char*>(bytes.data()), long(bytes.size()), 1, 0, 0, 0};
  ogg_stream_packetin(&os, &p);
  ogg_page page;
  std::string out;
  // Flushing forces out a page even though one small packet does not fill it. The page points into
  // the stream's own memory, so its header and body are copied before the stream is cleared.
  while (ogg_stream_flush(&os, &page)) {
    out.append(reinterpret_cast<char*>(page.header), std::size_t(page.header_len));
    out.append(reinterpret_cast<char*>(page.body), std::size_t(page.body_len));
  }
  ogg_stream_clear(&os);
  return out;
}
// The container is well formed and only its content is foreign, which separates this failure from
// a file that is not Ogg at all.
std::string AudioOnly(const std::string&) {
  return OnePacketStream("\x01vorbis-not-really");  // a stream that is not Theora
}
// The real video's first header with the frame rate's numerator zeroed.
std::string NoFrameRate(const std::string& v) {
  // Finds the identification header by its type byte and name, wherever the container has put it.
  const std::size_t at = v.find("\x80theora");
  if (at == std::string::npos) return {};
  std::string header = v.substr(at, 42);
  // The first 7 bytes are the type and name, and the next 15 hold the version, sizes and offsets.
  // The four-byte numerator therefore starts at byte 22 of the 42.
  header.replace(7 + 15, 4, std::string(4, '\0'));
  return OnePacketStream(header);
}

// Lets the test framework print a case by its name and not as raw bytes.
void PrintTo(const BadFile& c, std::ostream* os) {
  *os << c.name;
}

class BadVideoTest : public VideoTest, public ::testing::WithParamInterface<BadFile> {};

// Each case gets a folder named after it, so cases running side by side do not overwrite each
// other's files.
TEST_P(BadVideoTest, ReportsAnErrorNamingTheFile) {
  const BadFile& c = GetParam();
  fs::path dir = fs::path(::testing::TempDir()) / ("velorin_video_" + std::string(c.name));
  fs::create_directories(dir / "video");
  std::string bytes = c.make(ReadFile(fs::path(VELORIN_TEST_ASSETS) / "video/logo.ogv"));
  // The two cases made by Missing write nothing, so the url that points above the folder never
  // puts a file there.
  if (!bytes.empty()) std::ofstream(dir / c.url, std::ios::binary) << bytes;
  ui::SpriteLibrary::Get(*engine).SetRoot(dir.string());
  player->url = c.url;
  player->Play();
  // Stops at the first error. The three seconds outlast the whole clip, which gives damage in the
  // middle time to be reached.
  for (int i = 0; i < 60 * 3 && errors.empty(); ++i) Frames(1);
  // Must stop the test when there is no error, since the next lines read the first one.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find(fs::path(c.url).filename().string()), std::string::npos) << errors[0];
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(ended, 0);
  fs::remove_all(dir);
}

// The last argument names each test after its row, so these names may hold only letters, digits
// and underscores, and no two may be equal.
INSTANTIATE_TEST_SUITE_P(
    Files, BadVideoTest,
    ::testing::Values(BadFile{"missing", "video/none.ogv", Missing, "no such file"},
                      BadFile{"truncated", "video/logo.ogv", Truncated, "ends inside the video headers"},
                      BadFile{"not_ogg", "video/logo.ogv", NotOgg, "not an Ogg file"},
                      BadFile{"no_theora", "video/logo.ogv", AudioOnly, "holds no Theora video stream"},
                      BadFile{"corrupted", "video/logo.ogv", Corrupted, "damaged"},
                      BadFile{"no_frame_rate", "video/logo.ogv", NoFrameRate, "the video headers are damaged"},
                      BadFile{"outside_assets", "../logo.ogv", Missing, "inside the assets folder only"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::testing
