// A window records its session from the first frame, for as long as it stays open. The events go
// through memory to an unnamed file of the data folder, so hours of play hold a few kilobytes, and
// a recording written after them is the whole session, byte for byte as one kept in memory.
#include "app/headless/InputRecorder.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <functional>
#include <string>

#include "app/RunStats.h"
#include "app/headless/InputScript.h"
#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/store/ScratchDir.h"
#include "support/ChildProcess.h"

namespace {

using sf::test::RunInChild;

using sf::app::InputRecorder;
using sf::app::RecordingBuffer;

// A player who looks around with the mouse all the time and now and then presses a key, as the
// bot does in the soak: a line or two a frame.
class Looking : public sf::InputSource {
public:
  void Poll(sf::InputFrame& f) override {
    const int64_t n = sf::Time::frameCount();
    f.axes["Mouse X"] = static_cast<float>(std::sin(0.05 * static_cast<double>(n)));
    if (n % 240 < 30) f.keys.insert(sf::KeyCode::W);
    f.device = sf::InputDevice::KeyboardMouse;
  }
};

// `frames` window frames into `recorder`, from frame 0, with the time steps and pointer moves a
// window gives.
void Play(InputRecorder& recorder, int64_t frames) {
  sf::Time::Reset();
  for (int64_t i = 0; i < frames; ++i) {
    const float dt = 0.015f + 0.0001f * static_cast<float>(i % 37);
    sf::Time::BeginFrame(dt);
    sf::PointerInput pointer;
    pointer.position = {static_cast<float>(i % 1280), 360.f};
    recorder.RecordWindowFrame(dt, pointer, true, 1280, 720);
    sf::InputFrame frame;
    recorder.Poll(frame);
  }
}

TEST(InputRecorderTest, HoursOfAWindowSessionHoldAChunkInMemoryAndWriteTheWholeSession) {
  sf::test::ScratchDir dir;
  constexpr int64_t kFrames = 150'000;  // 42 minutes at 60 frames a second: about 6 MB of events
  Looking player;
  InputRecorder spilled;
  spilled.Add(&player);
  spilled.SpillTo(dir.path());
  const long heapBefore = sf::app::RunStats::HeapKilobytes();
  Play(spilled, kFrames);
  const long heapAfter = sf::app::RunStats::HeapKilobytes();
  EXPECT_LE(spilled.eventMemoryBytes(), 2 * RecordingBuffer::kChunkBytes);
  if (heapBefore >= 0) {  // glibc's count; the sanitizers' allocator keeps none
    EXPECT_LT(heapAfter - heapBefore, 512) << "kB of heap for " << kFrames << " frames of events";
  }
  EXPECT_TRUE(dir.Names().empty()) << "the events' file has no name in the folder: a killed run leaves nothing";

  InputRecorder kept;  // every event in memory, as a recording was kept before
  kept.Add(&player);
  Play(kept, kFrames);
  ASSERT_TRUE(spilled.complete());
  std::string error;
  ASSERT_TRUE(spilled.Write(dir.File("spilled.input"), error)) << error;
  ASSERT_TRUE(kept.Write(dir.File("kept.input"), error)) << error;
  const std::string text = dir.Read(dir.File("spilled.input"));
  EXPECT_GT(text.size(), 4'000'000u);
  EXPECT_TRUE(text == dir.Read(dir.File("kept.input"))) << "the recording from the file is the session as it was played";
  EXPECT_NE(text.find("\n" + std::to_string(kFrames - 1) + " dt "), std::string::npos) << "up to the last frame";

  sf::app::InputScript script;
  ASSERT_TRUE(script.Load(dir.File("spilled.input"), error)) << error;
  EXPECT_TRUE(script.recordedInWindow());
  // A second save later in the session still starts from its first frame.
  Play(spilled, 1000);
  ASSERT_TRUE(spilled.Write(dir.File("again.input"), error)) << error;
  EXPECT_EQ(dir.Read(dir.File("again.input")).rfind(text, 0), 0u);
}

// A disk that cannot take the events: the recording stops with one error line, gives its memory
// and disk space back, and refuses to write a recording with a gap; the session goes on.
TEST(InputRecorderTest, EventsTheDiskRefusesStopTheRecordingOnceAndNothingIsWritten) {
  struct Case {
    const char* name;
    bool folderIsAFile;     // no file can be made there
    rlim_t fileSizeLimit;   // bytes a file may reach: the disk fills up after a few chunks
  } cases[] = {{"no file can be made", true, RLIM_INFINITY}, {"the disk fills up mid-session", false, 3 * RecordingBuffer::kChunkBytes}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sf::test::ScratchDir dir;
    const std::string before = dir.Write("earlier.input", "# a recording saved before\n");
    const std::string folder = c.folderIsAFile ? dir.Write("not-a-folder", "") : dir.path();
    const int rc = RunInChild([&] {
      signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails as on a full disk, even for root
      rlimit limit{};
      getrlimit(RLIMIT_FSIZE, &limit);
      limit.rlim_cur = c.fileSizeLimit;
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
      sf::Debug::ClearRecord();
      Looking player;
      InputRecorder recorder;
      recorder.Add(&player);
      recorder.SpillTo(folder);
      Play(recorder, 20'000);  // about 0.8 MB of events
      if (recorder.complete()) return 3;
      if (sf::Debug::CountOf(sf::LogLevel::Error) != 1 || sf::Debug::Count("the session's recording stops here") != 1) return 4;
      if (recorder.eventMemoryBytes() > 64) return 5;  // the memory of the events is given back
      std::string error;
      if (recorder.Write(before, error) || error.find("incomplete") == std::string::npos) return 6;
      return 0;
    });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(dir.Read(before), "# a recording saved before\n") << "a recording with a gap is never written";
  }
}

}  // namespace
