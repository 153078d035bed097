#pragma once
// Whether the device has a way to the internet, as far as it can tell without sending anything.
// Reachable when a network interface other than loopback is up and has an address. "Not
// reachable" can be forced by the --offline flag (SetForcedOffline) or by the deployment setting
// "forceOffline"; either one is enough. What the system says is kept in a recorded session and
// given back in its replay (NetworkTape).
namespace sf {

enum class NetworkReachability {
  NotReachable,
  ViaLocalAreaNetwork,  ///< a non-loopback interface is up (the desktop has no carrier data)
};

class Reachability {
public:
  /// The current state; asks the system each time (cheap: one interface listing).
  static NetworkReachability State();
  /// True for any state other than NotReachable.
  static bool IsReachable() { return State() != NetworkReachability::NotReachable; }

  /// --offline: report "not reachable" whatever the interfaces say.
  static void SetForcedOffline(bool offline) { forcedOffline_ = offline; }
  static bool ForcedOffline() { return forcedOffline_; }

  /// Tests: 0 = ask the system (normal), 1 = report reachable, -1 = report not reachable. The
  /// forced-offline flag and setting still win over "reachable".
  static void SetTestOverride(int state) { testOverride_ = state; }

  /// True when some non-loopback interface is up with an IPv4 or IPv6 address.
  static bool HasActiveInterface();

private:
  static inline bool forcedOffline_ = false;
  static inline int testOverride_ = 0;
};

}  // namespace sf
