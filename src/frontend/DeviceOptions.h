#pragma once
// The player's display and sound choices for this computer: window mode, resolution, vsync,
// frame-rate cap and the four volumes. They are kept in the preferences store under keys of
// their own ("display.*", "audio.*"), which the profile's save and reset leave alone, and read
// once at start.
//
// A key that is missing takes its default (one log line for all of them on a first start); a
// stored value of the wrong kind or out of range takes its default with one warning naming the
// key and the value.
#include <array>
#include <string>
#include <utility>

#include "platform/services/WindowControl.h"

/// The four volumes, each 0..1.
struct VolumeSet {
  float master = 1.f;     ///< the audio listener's volume: everything the game plays
  float music = 1.f;      ///< the sound manager's music volume
  float effects = 1.f;    ///< the sound manager's effects volume
  float interface = 1.f;  ///< the sound manager's interface-sound volume (clicks)

  bool operator==(const VolumeSet&) const = default;
};

class DeviceOptions {
public:
  static constexpr const char* kWindowModeKey = "display.windowMode";      ///< string, WindowModeName
  static constexpr const char* kWidthKey = "display.width";                ///< int, pixels
  static constexpr const char* kHeightKey = "display.height";              ///< int, pixels
  static constexpr const char* kVsyncKey = "display.vsync";                ///< int, 1 on, 0 off
  static constexpr const char* kFrameRateCapKey = "display.frameRateCap";  ///< int, fps, 0 = none
  static constexpr const char* kMasterKey = "audio.master";                ///< float, 0..1
  static constexpr const char* kMusicKey = "audio.music";                  ///< float, 0..1
  static constexpr const char* kEffectsKey = "audio.effects";              ///< float, 0..1
  static constexpr const char* kInterfaceKey = "audio.interface";          ///< float, 0..1

  /// The resolutions the settings page offers, in the order its button steps through them.
  static constexpr std::array<std::pair<int, int>, 5> kResolutions{
      {{1280, 720}, {1366, 768}, {1600, 900}, {1920, 1080}, {2560, 1440}}};
  /// The frame-rate caps the settings page offers (0 = no cap), in order.
  static constexpr std::array<int, 5> kFrameRateCaps{0, 30, 60, 120, 144};
  /// Stored sizes outside this range (pixels, either side) are refused.
  static constexpr int kMinSide = 320, kMaxSide = 16384;

  sf::DisplayMode display;
  VolumeSet volumes;

  /// Reads the stored choices from the shared preferences store (defaults where missing or bad).
  static DeviceOptions Load();
  /// Writes every choice to the shared store and flushes it.
  void Save() const;

  /// Hands the display choices to the window of this run (none headless: nothing happens).
  void ApplyDisplay() const;
  /// Sets the listener's and the sound manager's volumes.
  void ApplyVolumes() const;

  /// The choices of this run: read by StartUp, changed by the settings page.
  static DeviceOptions& Current();
  /// At start: reads the stored choices into Current() and applies the volumes (the window is
  /// opened by the front end from Current().display).
  static void StartUp();
};
