#pragma once
// The player's profile: coins, level progress, unlocked and chosen rig, game mode, store-pack
// progress and a few stored options. One record for the whole run, created and read from the
// preferences store on the first Instance() call. Every setter writes all thirteen keys back and
// commits at once, so the store always equals the record after a setter returns. A disk that
// refuses the commit (full, read-only) leaves the values in the record and pending in the store:
// ProfileSaveWatch tells the player once and saves them when the disk takes them again.
//
// Store keys, in the order Save() writes them (int unless said otherwise), with the default a
// fresh install reads:
//   "level" 1, "levelUnlock" 1, "score" 0, "rateUs" 0, "control" 1, "coins" 0,
//   "unlockedItems" (string) "0", "itemselected" 0, "freeModeVideo" 0, "gameMode" 0,
//   "1stPack" 0, "2ndPack" 0, "3rdPack" 0.
// Other screens keep their own keys in the same store: "TutOnce" (int), "PrivacyPanel" (int),
// "sound" (float), "AdsShow" (int), "a" (string). Reset() removes those as well, but keeps the
// computer's own options under namespaced keys ("controls.*", "display.*", "audio.*").
//
// The record checks no ranges; callers keep the values meaningful. Main thread only.
#include <string>

class Preferences {
public:
  /// The one record; the first call creates it and runs Load().
  static Preferences* Instance();
  /// Forgets the record so the next Instance() reads the store again. Tests only: in play the
  /// store is read once per run.
  static void DropInstanceForTests();

  /// Reads every key from the store (default for a missing one) into the record.
  void Load();
  /// Writes every key to the store in table order, then commits.
  void Save();
  /// Deletes every key of the whole store but the device options, commits, then Load()s the
  /// defaults.
  void Reset();
  /// Keys with a namespace ("display.windowMode", "audio.music") hold the computer's own
  /// options, not the player's progress: Reset() keeps them.
  static bool IsDeviceOptionKey(const std::string& key);

  /// Number of the level to be played, 1-based.
  int Level() const { return _levelSelected; }
  void SetLevel(int value);
  /// Highest level number that may be played; levels 1..LevelUnlock are open.
  int LevelUnlock() const { return _levelUnlock; }
  void SetLevelUnlock(int value);
  /// Kept and reloaded; nothing in the game changes it.
  int Score() const { return _score; }
  void SetScore(int value);
  /// Kept and reloaded; nothing in the game changes it.
  int RateUs() const { return _rateUs; }
  void SetRateUs(int value);
  /// Kept and reloaded; nothing in the game changes it.
  int Control() const { return _control; }
  void SetControl(int value);
  /// The player's coin balance. May go negative if a caller lets it; the record does not check.
  int Coins() const { return _coins; }
  void SetCoins(int value);
  /// The unlocked rigs: 0-based rig indexes in decimal, joined by "," (no blanks), e.g. "0,3".
  const std::string& UnlockedItems() const { return _unlockedItems; }
  void SetUnlockedItems(const std::string& value);
  /// The chosen rig, 1-based (rig index + 1); 0 while none has been chosen.
  int Itemselected() const { return _itemselected; }
  void SetItemselected(int value);
  /// 1 once the video that opens the free mode has been watched.
  int FreeModeVideo() const { return _freeModeVideo; }
  void SetFreeModeVideo(int value);
  /// 0 none chosen yet, 1 free mode, 2 challenge mode.
  int GameMode() const { return _gameMode; }
  void SetGameMode(int value);
  /// Rewarded videos watched so far towards the store's first, second and third coin pack.
  int FirstPack() const { return _1stPack; }
  void SetFirstPack(int value);
  int SecondPack() const { return _2ndPack; }
  void SetSecondPack(int value);
  int ThirdPack() const { return _3rdPack; }
  void SetThirdPack(int value);

  /// True when the decimal text of `index` is one of the ","-separated pieces of UnlockedItems,
  /// compared as text: "0,13" unlocks 0 and 13, not 1 or 3.
  bool IsItemUnlocked(int index) const;
  /// Appends "," and the decimal text of `index` to UnlockedItems and saves. The caller unlocks
  /// only a rig that is still locked, so the list holds no duplicates.
  void UnlockItem(int index);

  // --- connectivity (no profile value is read or written) ---
  /// True when the device reports any way to the internet; nothing is sent. The main menu's
  /// outside links ask this before they open an address.
  static bool CheckInternetConnectivity();
  /// Loads the deployment's web-probe page ("webProbeUrl"), blocking the calling thread until a
  /// response arrives (at most about 10 s): true when its HTTP status is 200 to 298, false for any
  /// other status. No response at all (no network, unknown host, time-out, refused address)
  /// throws std::runtime_error saying why. Not for a frame's work: nothing in the game calls it.
  static bool IsInternetAvailable();

private:
  Preferences() = default;

  int _levelSelected = 1;
  int _levelUnlock = 1;
  int _score = 0;
  int _rateUs = 0;
  int _control = 1;
  int _coins = 0;
  std::string _unlockedItems = "0";
  int _itemselected = 0;
  int _freeModeVideo = 0;
  int _gameMode = 0;
  int _1stPack = 0;
  int _2ndPack = 0;
  int _3rdPack = 0;
};
