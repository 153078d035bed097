/*
 * Runs each placement through a cycle of idle, loading, ready and showing, driven by timers of the
 * shared simulator. Initialize starts one load per placement; a load ends ready or, without fill,
 * schedules another, and a show that ends schedules the next load. Show results go through Answer,
 * which puts them off to a later timer step. Load timers and the overlay's end handler carry the
 * generation they were made in and do nothing once Reset has raised it. The state has no lock, so
 * it relies on main-thread use.
 */
#include "platform/services/VideoAdNetwork.h"

#include <algorithm>
#include <map>

#include "platform/core/Random.h"
#include "platform/services/AdOverlay.h"

namespace sf {
namespace {

enum class PlacementState { Idle, Loading, Ready, Showing };

struct Placement {
  PlacementState state = PlacementState::Idle;
  unsigned generation = 0;  // a Reset() makes older timers stale
  int loads = 0;
};

struct State {
  bool initialized = false;
  bool testMode = false;
  std::map<std::string, Placement> placements;
  unsigned generation = 1;
};

State& S() {
  static State s;
  return s;
}

// Declared ahead because StartLoad and ScheduleLoad call each other.
void StartLoad(const std::string& name);

void ScheduleLoad(const std::string& name, double delay) {
  const unsigned gen = S().generation;
  VideoAdNetwork::Sim().After(delay, [name, gen] {
    if (S().generation == gen) StartLoad(name);
  });
}

void StartLoad(const std::string& name) {
  SimulatedAdNetwork& sim = VideoAdNetwork::Sim();
  // operator[] creates the placement on its first load, which is what makes the name known to
  // IsReady and Show.
  Placement& p = S().placements[name];
  // A request for a placement that is loading, ready or showing ends here, so it neither draws
  // from the fill generator nor counts in loads.
  if (p.state != PlacementState::Idle) return;
  const AdKindBehaviour b = sim.Behaviour(name);
  // Drawn when the load starts, not when it ends, so the order of draws follows the order of
  // starts whatever the delays are.
  const bool fills = sim.DecideFill(b);
  p.state = PlacementState::Loading;
  ++p.loads;
  const unsigned gen = S().generation;
  sim.After(b.loadDelaySeconds, [name, fills, gen] {
    if (S().generation != gen) return;
    Placement& p = S().placements[name];
    if (p.state != PlacementState::Loading) return;
    if (fills) {
      p.state = PlacementState::Ready;
      VideoAdNetwork::Sim().Log("placement " + name + " ready");
    } else {
      // Idle has to be set before the retry fires, as StartLoad returns at once for any other
      // state.
      p.state = PlacementState::Idle;
      VideoAdNetwork::Sim().Log("placement " + name + " has no fill; trying again in " +
                                std::to_string(static_cast<int>(VideoAdNetwork::kRetrySeconds)) + " s");
      ScheduleLoad(name, VideoAdNetwork::kRetrySeconds);
    }
  });
}

// Hands the result over in the network's next step, never inside Show().
void Answer(const std::string& placement, VideoAdShowOptions options, VideoAdShowResult result) {
  SimulatedAdNetwork& sim = VideoAdNetwork::Sim();
  sim.Log("show of " + placement + " ended: " + ToString(result));
  if (!options.resultCallback) return;
  // A delay of 0 still waits for a driver update, so the callback never runs before Answer has
  // returned. The callback thread is looked up when the timer fires, not when the show ended.
  sim.After(0, [placement, cb = std::move(options.resultCallback), result] {
    SimulatedAdNetwork& sim = VideoAdNetwork::Sim();
    // Capturing by reference works because Deliver returns only after the call has finished, even
    // on another thread.
    sim.Deliver(sim.Behaviour(placement), [&] { cb(result); });
  });
}

}  // namespace

const char* ToString(VideoAdShowResult r) {
  switch (r) {
    case VideoAdShowResult::Failed: return "Failed";
    case VideoAdShowResult::Skipped: return "Skipped";
    case VideoAdShowResult::Finished: return "Finished";
  }
  return "?";
}

SimulatedAdNetwork& VideoAdNetwork::Sim() {
  static SimulatedAdNetwork sim("videonet", "Video ads");
  return sim;
}

std::vector<std::string> VideoAdNetwork::Placements() {
  std::vector<std::string> out = {kDefaultPlacement, kRewardedPlacement};
  // "default" holds fallback values for other kinds and is no placement itself; the find keeps a
  // configured "video" or "rewardedVideo" from being listed twice.
  for (const auto& [kind, b] : Sim().Settings().behaviour)
    if (kind != "default" && std::find(out.begin(), out.end(), kind) == out.end()) out.push_back(kind);
  return out;
}

void VideoAdNetwork::Initialize(const std::string& gameId, bool testMode) {
  if (!Sim().OnMainThread("Initialize")) return;
  SimulatedAdNetwork& sim = Sim();
  if (S().initialized) {
    sim.Log("Initialize called again; the network is already running");
    return;
  }
  // Comes before the StartLoad calls below, which draw from the generator at once.
  sim.Seed(Random::seed());
  const std::string expected = sim.Settings().Id("game");
  if (gameId.empty()) {
    sim.Error("Initialize was given no game identifier; no video will load. Set \"ads.videonet.ids.game\" in the "
              "deployment settings.");
    return;
  }
  // Without a "game" identifier in the settings, any identifier that is not empty is accepted.
  if (!expected.empty() && gameId != expected) {
    sim.Error("the game identifier \"" + gameId + "\" is not this game's (the deployment settings give \"" + expected +
              "\"); no video will load.");
    return;
  }
  S().initialized = true;
  S().testMode = testMode;
  sim.Log("initialised for game " + gameId + (testMode ? " (test mode)" : " (test mode off)"));
  for (const std::string& p : Placements()) StartLoad(p);
}

bool VideoAdNetwork::isInitialized() { return S().initialized; }
bool VideoAdNetwork::testMode() { return S().testMode; }

bool VideoAdNetwork::IsReady() { return IsReady(kDefaultPlacement); }

bool VideoAdNetwork::IsReady(const std::string& placement) {
  auto it = S().placements.find(placement);
  return S().initialized && it != S().placements.end() && it->second.state == PlacementState::Ready;
}

void VideoAdNetwork::Show() { Show(kDefaultPlacement, {}); }
void VideoAdNetwork::Show(const std::string& placement) { Show(placement, {}); }

void VideoAdNetwork::Show(const std::string& placement, VideoAdShowOptions options) {
  if (!Sim().OnMainThread("Show")) return;
  SimulatedAdNetwork& sim = Sim();
  auto it = S().placements.find(placement);
  if (!S().initialized || it == S().placements.end() || it->second.state != PlacementState::Ready) {
    sim.Warn(!S().initialized ? "Show before the network was initialised; nothing is shown."
             : it == S().placements.end() ? "there is no placement named \"" + placement + "\"; nothing is shown."
                                          : "placement " + placement + " is not ready; nothing is shown.");
    Answer(placement, std::move(options), VideoAdShowResult::Failed);
    return;
  }
  const AdKindBehaviour b = sim.Behaviour(placement);
  // A configured failure uses up the loaded ad without opening the overlay: the placement goes
  // idle and loads its next ad in a later step.
  if (b.rewardedOutcome == AdOutcome::Failed) {
    it->second.state = PlacementState::Idle;
    sim.Log("placement " + placement + " failed to show (configured outcome)");
    Answer(placement, std::move(options), VideoAdShowResult::Failed);
    ScheduleLoad(placement, 0);
    return;
  }
  const VideoAdShowResult atEnd =
      b.rewardedOutcome == AdOutcome::Finished ? VideoAdShowResult::Finished : VideoAdShowResult::Skipped;
  const unsigned gen = S().generation;
  AdOverlay::Handlers h;
  // The options are copied in because the branch for a busy overlay below still needs them;
  // mutable lets Answer take the copy by move. A video closed early gives Skipped even where the
  // configured outcome is Finished.
  h.onEnd = [placement, options, atEnd, gen](bool ranToEnd) mutable {
    if (S().generation != gen) return;
    S().placements[placement].state = PlacementState::Idle;
    Answer(placement, std::move(options), ranToEnd ? atEnd : VideoAdShowResult::Skipped);
    ScheduleLoad(placement, 0);
  };
  const bool rewarded = placement == kRewardedPlacement;
  if (!AdOverlay::Begin({sim.displayName(), placement, rewarded, b.showSeconds, b.showSeconds}, std::move(h))) {
    sim.Warn("another ad is on screen; placement " + placement + " stays ready.");
    Answer(placement, std::move(options), VideoAdShowResult::Failed);
    return;
  }
  // Set only once Begin has accepted, so a refused show keeps its loaded ad and needs no new load.
  it->second.state = PlacementState::Showing;
  sim.Log("placement " + placement + " shown");
}

int VideoAdNetwork::LoadsStarted(const std::string& placement) {
  auto it = S().placements.find(placement);
  return it == S().placements.end() ? 0 : it->second.loads;
}

void VideoAdNetwork::Reset() {
  // Timers made by Answer carry no generation, so clearing them is what stops an undelivered
  // result from reaching its callback after the reset.
  Sim().ClearTimers();
  Sim().Seed(0);
  AdOverlay::Clear();
  // The generation survives the wipe of the state and goes up by one: a handler made in generation
  // 1 then finds 2 and returns.
  const unsigned gen = S().generation + 1;
  S() = State{};
  S().generation = gen;
}

}  // namespace sf
