/*
 * Turns the argument list into an Options value, or into a single error text at the first argument
 * it cannot accept. ParseCommandLine walks the arguments once, left to right; options that take a
 * value pull in the next argument, and small helpers check numbers and KEY=VALUE pairs strictly. A
 * repeated option overwrites its earlier value, while the --set options pile up in their lists in
 * the order given. The overload with `before` relies on this: it joins both lists, with the
 * recorded options first, and runs the same parser. Options that exclude each other are checked
 * once everything has been read.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>

namespace sf::app {
namespace {

// The whole string must be the number: for "12x" from_chars stops at the x, so p is not e and the
// result is false. A leading plus sign or space fails too, and a number too large for long long
// comes back as an error code. Both bounds are inclusive. After a false return `out` may still
// hold a value outside the range, so callers must not use it.
bool ParseInt(const std::string& s, long long lo, long long hi, long long& out) {
  if (s.empty()) return false;
  const char* b = s.data();
  const char* e = s.data() + s.size();
  auto [p, ec] = std::from_chars(b, e, out);
  return ec == std::errc() && p == e && out >= lo && out <= hi;
}

// strtof accepts "nan" and "inf", and turns an overflow such as "1e50" into infinity; the isfinite
// test refuses all three. "1e3" is accepted as 1000, and "0.5s" fails because the end pointer
// stops at the s.
bool ParseFloat(const std::string& s, float& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtof(s.c_str(), &end);
  return end == s.c_str() + s.size() && std::isfinite(out);
}

// Splits at the first equals sign, so "name=a=b" gives the key "name" and the value "a=b". An
// empty key is refused but an empty value is not: "name=" passes here, works for --set-string, and
// then fails in the number parsers for the other two.
bool SplitKeyValue(const std::string& s, std::string& k, std::string& v) {
  const size_t eq = s.find('=');
  if (eq == std::string::npos || eq == 0) return false;
  k = s.substr(0, eq);
  v = s.substr(eq + 1);
  return true;
}

}  // namespace

// This text is written by hand and not built from the parser, so an option added, renamed or given
// a new range below has to be changed here as well.
std::string UsageText() {
  return
      "Usage: shiftform [options]\n"
      "  (no options)            play in a window\n"
      "  --windowed | --fullscreen | --size WxH    window mode and size (F11 toggles full screen)\n"
      "  --headless              run without a window at a fixed time step\n"
      "  --scene NAME            scene to start (default: the scene of build index 0)\n"
      "  --frames N              headless frames to run (default 600)\n"
      "  --dt S                  headless seconds per frame (default 1/60)\n"
      "  --seed N                random seed (default 1)\n"
      "  --data-dir DIR          keep saved data and logs in DIR\n"
      "  --temp-data             keep saved data and logs in a new temporary folder, removed at the end\n"
      "  --config FILE           deployment settings laid over data/deployment.json, key by key\n"
      "  --input FILE            headless input script (FRAME key|button down|up NAME, FRAME axis NAME V, FRAME click PATH)\n"
      "  --dump FILE             write the final state as JSON to FILE\n"
      "  --bot                   the game plays itself: menus, one level to its end, then prints the result line\n"
      "  --bot-loop              the bot plays on: after each level's end it presses Next, Replay, Skip or Main menu\n"
      "                          as a player would, prints each level's result line, and runs until --frames\n"
      "  --stats-every S         every S seconds of play print resident memory and the median wall time per frame;\n"
      "                          also 3 s into each level played and at its end\n"
      "  --record FILE           write the run's input, seed, start options and the network's answers as a script for\n"
      "                          --input (in a window also every frame's time step and the starting profile; F9 records\n"
      "                          into recordings/)\n"
      "  --set-int K=V, --set-float K=V, --set-string K=V   write a preference before the run\n"
      "  --reset-profile         delete every saved preference (but the controls, display and sound options) before the run\n"
      "  --print-prefs           print every preference as JSON and exit (after a headless run, if any)\n"
      "  --offline               treat the network as unreachable\n"
      "  --verbose               every log line on stderr (otherwise warnings and errors only; the log file has all)\n"
      "  --screenshot-after N [--screenshot FILE]    window: save a PNG after frame N\n"
      "  --quit-after N          window: quit after frame N\n"
      "  --bench-frames N        window: run N frames without vsync, print frame rate and times and the\n"
      "                          renderer's work per frame (meshes, triangles, pixels per pass), quit\n"
      "  --quality N             start at graphics quality N, 0..5 (the menus and the settings set their own)\n"
      "  --help, --version\n";
}

// Options are stored as they are read, so after an error `options` holds whatever came before the
// bad argument. Callers have to look at `error` first.
ParseResult ParseCommandLine(int argc, const char* const* argv) {
  ParseResult r;
  Options& o = r.options;
  auto fail = [&](const std::string& msg) {
    r.error = msg;
    return r;
  };
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Takes the next argument whatever it looks like and moves i past it, so the loop does not
    // read it again as an option. "--seed -1" therefore fails on the range of the seed, not as an
    // unknown option. With no argument left, `out` stays as it was, and messages that quote v show
    // an empty value.
    auto value = [&](std::string& out) -> bool {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    // Plain switches come first and take no value. --bot-loop sets both bot and botLoop, so code
    // that tests only `bot` sees a looping bot too.
    if (a == "--headless") o.headless = true;
    else if (a == "--help" || a == "-h") o.help = true;
    else if (a == "--version") o.version = true;
    else if (a == "--print-prefs") o.printPrefs = true;
    else if (a == "--reset-profile") o.resetProfile = true;
    else if (a == "--offline") o.offline = true;
    else if (a == "--verbose") o.verbose = true;
    else if (a == "--windowed") o.windowed = true;
    else if (a == "--fullscreen") o.fullscreen = true;
    else if (a == "--bot") o.bot = true;
    else if (a == "--temp-data") o.tempData = true;
    else if (a == "--bot-loop") o.bot = o.botLoop = true;
    else if (a == "--scene") {
      if (!value(o.scene) || o.scene.empty()) return fail("--scene needs a scene name");
    } else if (a == "--frames") {
      long long n;
      // n is read only after ParseInt succeeded, and the upper limit fits an int, so the cast
      // below loses nothing.
      if (!value(v) || !ParseInt(v, 0, 100000000, n)) return fail("--frames needs a whole number >= 0, got '" + v + "'");
      o.frames = static_cast<int>(n);
      o.framesGiven = true;
    } else if (a == "--dt") {
      // The value is parsed straight into o.dt and then checked: 1 is allowed, while 0 and 1.5 are
      // refused.
      if (!value(v) || !ParseFloat(v, o.dt) || o.dt <= 0.f || o.dt > 1.f)
        return fail("--dt needs seconds per frame in (0, 1], got '" + v + "'");
    } else if (a == "--seed") {
      long long n;
      // The seed is stored unsigned but parsed as signed, so INT64_MAX is the largest one
      // accepted.
      if (!value(v) || !ParseInt(v, 0, INT64_MAX, n)) return fail("--seed needs a whole number >= 0, got '" + v + "'");
      o.seed = static_cast<uint64_t>(n);
      o.seedGiven = true;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir) || o.dataDir.empty()) return fail("--data-dir needs a folder");
    } else if (a == "--config") {
      if (!value(o.configFile) || o.configFile.empty()) return fail("--config needs a file");
    } else if (a == "--input") {
      if (!value(o.inputFile) || o.inputFile.empty()) return fail("--input needs a file");
    } else if (a == "--dump") {
      if (!value(o.dumpFile) || o.dumpFile.empty()) return fail("--dump needs a file");
    } else if (a == "--record") {
      if (!value(o.recordFile) || o.recordFile.empty()) return fail("--record needs a file");
    } else if (a == "--screenshot") {
      if (!value(o.screenshot) || o.screenshot.empty()) return fail("--screenshot needs a file");
    } else if (a == "--screenshot-after" || a == "--quit-after" || a == "--bench-frames") {
      long long n;
      // The least count is 1 because 0 in these fields means the option is off. The three options
      // share this check, and the conditional below picks the field that receives the number.
      if (!value(v) || !ParseInt(v, 1, 100000000, n)) return fail(a + " needs a frame count >= 1, got '" + v + "'");
      (a == "--screenshot-after" ? o.screenshotAfter : a == "--quit-after" ? o.quitAfter : o.benchFrames) = static_cast<int>(n);
    } else if (a == "--stats-every") {
      if (!value(v) || !ParseFloat(v, o.statsEvery) || o.statsEvery <= 0.f)
        return fail("--stats-every needs seconds of play above 0, got '" + v + "'");
    } else if (a == "--quality") {
      long long n;
      if (!value(v) || !ParseInt(v, 0, 5, n)) return fail("--quality needs a level from 0 to 5, got '" + v + "'");
      o.quality = static_cast<int>(n);
    } else if (a == "--size") {
      // A missing value and a value without an x both end as npos and share one message.
      // "1280x720" has its x at index 4 and splits into "1280" and "720"; "1280x720x2" leaves
      // "720x2" as the height, which ParseInt refuses.
      const size_t x = value(v) ? v.find('x') : std::string::npos;
      long long w, h;
      if (x == std::string::npos || !ParseInt(v.substr(0, x), 320, 16384, w) || !ParseInt(v.substr(x + 1), 200, 16384, h))
        return fail("--size needs WIDTHxHEIGHT, at least 320x200, got '" + v + "'");
      o.width = static_cast<int>(w);
      o.height = static_cast<int>(h);
      o.sizeGiven = true;
    } else if (a == "--set-int" || a == "--set-float" || a == "--set-string") {
      std::string k, val;
      if (!value(v) || !SplitKeyValue(v, k, val)) return fail(a + " needs KEY=VALUE, got '" + v + "'");
      if (a == "--set-int") {
        long long n;
        // The 32-bit limits keep the narrowing cast below exact.
        if (!ParseInt(val, INT32_MIN, INT32_MAX, n)) return fail(a + " " + k + " needs a 32-bit whole number, got '" + val + "'");
        // Appended without looking for the key, so a key given twice stays in the list twice, in
        // command line order.
        o.setInts.emplace_back(k, static_cast<int>(n));
      } else if (a == "--set-float") {
        float f;
        if (!ParseFloat(val, f)) return fail(a + " " + k + " needs a number, got '" + val + "'");
        o.setFloats.emplace_back(k, f);
      } else {
        o.setStrings.emplace_back(k, val);
      }
    } else {
      return fail("unknown option '" + a + "' (see shiftform --help)");
    }
  }
  // Checked after the loop so that the order of the two switches does not matter.
  if (o.windowed && o.fullscreen) return fail("--windowed and --fullscreen exclude each other");
  return r;
}

ParseResult ParseCommandLine(const std::vector<std::string>& before, int argc, const char* const* argv) {
  // Slot 0 stands for the program name, which the parser skips by starting at 1. Without the
  // placeholder for an empty argv, the first recorded option would be lost.
  std::vector<const char*> all{argc > 0 ? argv[0] : "shiftform"};
  // The pointers borrow from `before` and argv, which outlive the call, and Options keeps its own
  // strings. With "--seed 7" recorded and "--seed 9" typed, the typed one is read later and the
  // seed is 9.
  for (const std::string& a : before) all.push_back(a.c_str());
  for (int i = 1; i < argc; ++i) all.push_back(argv[i]);
  return ParseCommandLine(static_cast<int>(all.size()), all.data());
}

}  // namespace sf::app
