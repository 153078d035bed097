// A session played in the game's window, with keys, mouse moves, clicks and the wheel that reach
// the window through the X server as a player's do (the XTest extension), recorded with --record
// and replayed headless: the replay must end in the window run's state, to the last bit.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/desktop/AdOverlayView.h"
#include "app/headless/RecordingBuffer.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiSystem.h"
#include "support/GameProcess.h"
#include "support/GameSceneTest.h"
#include "support/RunFolderTest.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// libX11 and libXtst, looked up at run time: the test needs no X development files to build (and
// Xlib's macros would clash with the game's names).
using Display = struct _XDisplay;
using KeySym = unsigned long;
constexpr KeySym XK_Tab = 0xff09, XK_Return = 0xff0d, XK_Escape = 0xff1b, XK_w = 0x0077, XK_F9 = 0xffc6;

struct FakeInput {
  void* x11 = dlopen("libX11.so.6", RTLD_NOW);
  void* xtst = dlopen("libXtst.so.6", RTLD_NOW);
  template <class F>
  F Fn(void* lib, const char* name) const {
    return lib ? reinterpret_cast<F>(dlsym(lib, name)) : nullptr;
  }
  Display* (*open)(const char*) = Fn<Display* (*)(const char*)>(x11, "XOpenDisplay");
  int (*close)(Display*) = Fn<int (*)(Display*)>(x11, "XCloseDisplay");
  int (*flush)(Display*) = Fn<int (*)(Display*)>(x11, "XFlush");
  unsigned char (*keycode)(Display*, KeySym) = Fn<unsigned char (*)(Display*, KeySym)>(x11, "XKeysymToKeycode");
  using KeyFn = int (*)(Display*, unsigned, int, unsigned long);
  using MotionFn = int (*)(Display*, int, int, int, unsigned long);
  KeyFn key = Fn<KeyFn>(xtst, "XTestFakeKeyEvent");
  KeyFn button = Fn<KeyFn>(xtst, "XTestFakeButtonEvent");
  MotionFn motion = Fn<MotionFn>(xtst, "XTestFakeMotionEvent");
  Display* display = nullptr;

  bool Ready() {
    if (!open || !close || !flush || !keycode || !key || !button || !motion) return false;
    display = open(nullptr);
    return display != nullptr;
  }
  ~FakeInput() {
    if (display) close(display);
    if (xtst) dlclose(xtst);
    if (x11) dlclose(x11);
  }
  void Key(KeySym sym, bool down) {
    key(display, keycode(display, sym), down, 0);
    flush(display);
  }
  void Tap(KeySym sym, std::chrono::milliseconds held = 120ms) {
    Key(sym, true);
    std::this_thread::sleep_for(held);
    Key(sym, false);
    std::this_thread::sleep_for(150ms);
  }
  void MoveTo(int x, int y) {
    motion(display, 0, x, y, 0);
    flush(display);
    std::this_thread::sleep_for(80ms);
  }
  void Button(unsigned b, bool down) {
    button(display, b, down, 0);
    flush(display);
  }
  void Click(int x, int y, unsigned b = 1) {
    MoveTo(x, y);
    Button(b, true);
    std::this_thread::sleep_for(100ms);
    Button(b, false);
    std::this_thread::sleep_for(200ms);
  }
};

using sf::test::ReadFile;

class RecordingWindowTest : public sf::test::GameSceneTest {
protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY")) GTEST_SKIP() << "no X display; run under Xvfb";
    if (!input_.Ready()) GTEST_SKIP() << "no XTest on this display (libXtst.so.6) to press keys with";
    char tmpl[] = "/tmp/shiftform-recording-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  // The centre of the control at `path` on the main menu of a fresh profile, design pixels, as
  // the menu lays it out (the menu is laid out in the design frame whatever the window's size).
  // `accepted`: after the privacy notice was accepted.
  std::pair<int, int> MenuControl(const std::string& path, bool accepted) {
    sf::test::LoadSceneDeployment(SHIFTFORM_SOURCE_DIR "/data/ads-never.json");
    if (!world->activeSceneName().empty() || world->LoadSceneNow("MainMenu")) Steps(30);
    if (accepted && world->Find("MenuCanvas/Privacy_Panel/Card/PrivacyAccept")->activeInHierarchy()) {
      world->Click("MenuCanvas/Privacy_Panel/Card/PrivacyAccept");
      Steps(30);
    }
    for (const sf::ReachableControl& r : sf::UiSystem::Of(*world).ReachableControls())
      if (r.control->gameObject() == world->Find(path))
        return {static_cast<int>(r.rect.x + r.rect.width / 2), static_cast<int>(r.rect.y + r.rect.height / 2)};
    ADD_FAILURE() << path << " cannot be reached on the main menu";
    return {0, 0};
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) world->Step(1.f / 60.f);
  }
  // Waits until the window run's log has `line`, at most `seconds`.
  bool WaitForLog(const std::string& line, int seconds) {
    for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds); std::chrono::steady_clock::now() < until;
         std::this_thread::sleep_for(100ms))
      if (ReadFile(dir_ + "/window/shiftform.log").find(line) != std::string::npos) return true;
    return false;
  }
  // The dump without its log (a window logs lines of its own: OpenGL, sound, vsync).
  static nlohmann::json State(const std::string& path) {
    nlohmann::json j = nlohmann::json::parse(ReadFile(path), nullptr, false);
    if (j.is_object()) j.erase("log");
    return j;
  }

  FakeInput input_;
  std::string dir_;
  std::error_code ec_;
};

// From a fresh profile's default start: the splash, the main menu with its interstitial, whose
// Close control the player clicks; the privacy notice accepted and Play pressed with the mouse;
// then keys, a click, the wheel and a look drag.
TEST_F(RecordingWindowTest, ASessionPlayedInTheWindowReplaysHeadlessToTheSameDump) {
  const auto accept = MenuControl("MenuCanvas/Privacy_Panel/Card/PrivacyAccept", false);
  const auto play = MenuControl("MenuCanvas/MainMenu/btn_Play", true);
  const std::string rec = dir_ + "/session.input";
  // Online, so the main menu shows its interstitial, but with nothing that waits on the network:
  // this session is about the window's input (NetworkReplayRunTest replays a served session).
  const std::string config = dir_ + "/no-network.json";
  std::ofstream(config) << R"({"pingTarget": "none", "promoDescriptorUrls": {"SelfCrossPromo": "none:", "GameLink2": "none:",
                             "GameLink3": "none:", "IconLink": "none:"}})";
  // 60 frames a second at most, so the window is still up when the last key comes (20 s; an
  // idle machine draws the menu at hundreds of frames a second).
  sf::test::GameRun window;
  std::thread session([&] {
    window = sf::test::RunGameBinary("--windowed --size 1280x720 --config " + config + " --data-dir " + dir_ + "/window --record " + rec +
                                         " --dump " + dir_ + "/window.json --quit-after 1200 --set-int display.frameRateCap=60",
                                     "LIBGL_ALWAYS_SOFTWARE=1");
  });
  // The window is the design frame one to one: design pixels are window pixels.
  if (WaitForLog("Ad overlay: AdMob interstitial on screen", 60)) {
    const sf::DesignRect close = sf::app::AdOverlayView::ControlRect();
    input_.Tap(XK_F9);  // a recording of the player's own, saved at the second F9
    input_.Click(640, 300);  // a tap on the ad
    input_.Click(static_cast<int>(close.x + close.width / 2), static_cast<int>(close.y + close.height / 2));
    std::this_thread::sleep_for(300ms);
    input_.Click(accept.first, accept.second);
    std::this_thread::sleep_for(600ms);  // the notice goes, the menu takes clicks again
    input_.Click(play.first, play.second);
    std::this_thread::sleep_for(600ms);
    input_.Tap(XK_Tab);
    input_.Tap(XK_Return);
    input_.Click(640, 420);
    input_.Click(640, 420, 4);  // a wheel notch
    input_.Tap(XK_w, 400ms);
    input_.MoveTo(300, 300);
    input_.Button(3, true);  // a look drag with the right button
    for (int x = 320; x <= 600; x += 40) input_.MoveTo(x, 320);
    input_.Button(3, false);
    input_.Tap(XK_F9);
    input_.Tap(XK_Escape);
  }
  session.join();
  ASSERT_EQ(window.status, 0) << window.out;
  const nlohmann::json a = State(dir_ + "/window.json");
  ASSERT_TRUE(a.is_object()) << "the window run wrote no dump";
  EXPECT_EQ(a["frame"], 1200);
  EXPECT_EQ(a["prefs"].value("PrivacyPanel", 0), 1) << "the notice was accepted with the mouse";
  EXPECT_NE(ReadFile(dir_ + "/window/shiftform.log").find("was closed by the player"), std::string::npos) << "the ad was closed with the mouse";

  const std::string script = ReadFile(rec);
  std::set<std::string> steps;
  std::istringstream lines(script);
  for (std::string line; std::getline(lines, line);)
    if (const size_t at = line.find(" dt "); at != std::string::npos) steps.insert(line.substr(at + 4));
  EXPECT_GT(steps.size(), 5u) << "a window's frames take varying times";
  EXPECT_GT(script.size(), sf::app::RecordingBuffer::kChunkBytes) << "the session came back in part from the recording's file";
  for (const char* line : {"#! --frames 1200\n", "#! --config ", "#! --temp-data\n", " display 1280 720\n", " held down\n",
                           " key down tab\n", " key down w\n", " wheel ", " axis Mouse X "})
    EXPECT_NE(script.find(line), std::string::npos) << "'" << line << "' in the recording:\n" << script.substr(0, 800);

  // F9's file: the session from its start up to the second F9, in the data folder's recordings/.
  std::vector<fs::path> saved;
  for (const auto& e : fs::directory_iterator(dir_ + "/window/recordings", ec_)) saved.push_back(e.path());
  ASSERT_EQ(saved.size(), 1u) << "F9 twice saves one recording";
  EXPECT_EQ(saved[0].extension(), ".input");
  const std::string f9 = ReadFile(saved[0].string());
  const auto events = [](const std::string& text) { return text.substr(text.find("\n0 ")); };
  EXPECT_LT(events(f9).size(), events(script).size());
  EXPECT_EQ(events(script).rfind(events(f9), 0), 0u) << "the F9 recording is the session up to the second F9";
  EXPECT_NE(ReadFile(dir_ + "/window/shiftform.log").find("Recording saved: " + saved[0].string()), std::string::npos);

  const auto replay = sf::test::RunGame("--headless --input " + rec + " --dump " + dir_ + "/replay.json");
  ASSERT_EQ(replay.status, 0) << replay.out;
  EXPECT_NE(replay.out.find("Ran 1200 frames of 'MainMenu'"), std::string::npos) << replay.out;
  const nlohmann::json b = State(dir_ + "/replay.json");
  if (a == b) return;
  for (const auto& [key, value] : a.items())
    if (b[key] != value) {
      std::string first;
      if (value.is_array())
        for (size_t i = 0; i < value.size() && first.empty(); ++i)
          if (i >= b[key].size() || value[i] != b[key][i]) first = value[i].dump() + " vs " + (i < b[key].size() ? b[key][i].dump() : "none");
      ADD_FAILURE() << "the replay's " << key << " differ from the window run's: " << (first.empty() ? value.dump() : first);
    }
}

// A data folder that stops taking the session's events (full, or a file size limit as here, which
// holds for root too): one error line, F9 then says it cannot save, the game plays on until the
// player closes it, and --record's file is not passed off as the session.
TEST_F(RecordingWindowTest, ADiskThatRefusesTheSessionLeavesF9WithoutARecordingAndTheGamePlaysOn) {
  const std::string rec = dir_ + "/session.input", pidFile = dir_ + "/pid";
  // Files of at most 40 kB (80 blocks of 512 bytes): the profile's database and its shared
  // memory file (32 kB) and the log fit, the events pass it at their third chunk.
  const std::string limited = "LIBGL_ALWAYS_SOFTWARE=1 sh -c 'trap \"\" XFSZ; ulimit -f 80; echo $$ > " + pidFile + "; exec \"$0\" \"$@\"'";
  sf::test::GameRun window;
  std::thread session([&] {
    window = sf::test::RunGameBinary("--windowed --size 640x360 --offline --data-dir " + dir_ + "/window --record " + rec + " --quit-after 20000",
                                     limited);
  });
  // The player moves the mouse about, a line or two of events a frame.
  bool stopped = false;
  for (int i = 0; i < 6000 && !(stopped = ReadFile(dir_ + "/window/shiftform.log").find("the session's recording stops here") != std::string::npos); ++i)
    for (int step = 0; step < 8; ++step) input_.MoveTo(100 + 50 * step + i % 7, 100 + 20 * (i % 8));
  if (stopped) {
    input_.Tap(XK_F9);
    WaitForLog("Recording: F9 cannot save this session", 30);
  }
  const std::string pid = ReadFile(pidFile);
  if (!pid.empty()) kill(std::stoi(pid), SIGTERM);  // the window closed, as by its close button
  session.join();
  ASSERT_TRUE(stopped) << window.out;
  EXPECT_EQ(window.status, 2) << "--record's file could not be written\n" << window.out;
  const std::string log = ReadFile(dir_ + "/window/shiftform.log");
  EXPECT_NE(log.find("Recording: F9 cannot save this session"), std::string::npos) << log;
  EXPECT_NE(log.find("Recording not saved: cannot write the recording " + rec + ": the session's recording is incomplete"), std::string::npos) << log;
  size_t errors = 0;
  for (size_t at = log.find("[error]"); at != std::string::npos; at = log.find("[error]", at + 1)) ++errors;
  EXPECT_EQ(errors, 2u) << "the stop, and --record at the end:\n" << log;
  EXPECT_FALSE(fs::exists(dir_ + "/window/recordings")) << "F9 saved nothing";
  // "[FRAME] ..." lines: the game played on after the stop, up to the end of the session.
  const auto frameOf = [&](const std::string& line) {
    const size_t at = log.rfind("\n[", log.find(line));
    return at == std::string::npos ? -1 : std::atoi(log.c_str() + at + 2);
  };
  EXPECT_GT(frameOf("Recording not saved"), frameOf("the session's recording stops here") + 5);
  EXPECT_EQ(ReadFile(rec).find("\n0 "), std::string::npos) << "no events in --record's file";
}

}  // namespace
