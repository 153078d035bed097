/*
 * Carries a session's cached files through a recording: Record reads them from the data folder
 * onto the network tape, and Restore writes the tape's copies into the folder of a replay. Both go
 * through IsKept, so a name that would not be recorded is not written back either. Trouble with
 * one file is logged and the loop goes on to the next.
 */
#include "app/headless/SessionStartFiles.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/core/Debug.h"
#include "platform/net/NetworkTape.h"
#include "platform/store/AtomicFile.h"
#include "platform/store/DataFolders.h"
#include "platform/store/RemoteSettings.h"
#include "promo/PromoCardKind.h"

namespace sf::app {
namespace {

constexpr const promo::PromoCardKind* kCards[] = {&promo::kSelfCrossPromoCard, &promo::kGameLink2Card,
                                                   &promo::kGameLink3Card, &promo::kIconLinkCard};

bool IsIconOf(const std::string& name, const std::string& prefix) {
  if (!name.starts_with(prefix) || !name.ends_with(".png")) return false;
  // Takes what lies between prefix and ending: with prefix "icon_", the name "icon_12.png" gives
  // 11 - 5 - 4 = 2 characters, "12". Only one to four digits pass, so a path separator cannot slip
  // in there.
  const std::string number = name.substr(prefix.size(), name.size() - prefix.size() - 4);
  return !number.empty() && number.size() <= 4 &&
         std::all_of(number.begin(), number.end(), [](unsigned char c) { return std::isdigit(c); });
}

}  // namespace

bool SessionStartFiles::IsKept(const std::string& name) {
  if (name == RemoteSettings::kCacheFile) return true;
  return std::any_of(std::begin(kCards), std::end(kCards), [&](const promo::PromoCardKind* k) {
    return name == k->descriptorFile || IsIconOf(name, k->iconFilePrefix);
  });
}

void SessionStartFiles::Record() {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::vector<std::string> names;
  // The error_code forms throw nothing: a missing folder ends the loop at once, and an error
  // midway keeps the names found so far.
  for (fs::directory_iterator it(DataFolders::Data(), ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code fileEc;
    const std::string name = it->path().filename().string();
    if (it->is_regular_file(fileEc) && IsKept(name)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());  // the folder's order is the file system's
  for (const std::string& name : names) {
    std::ifstream in(DataFolders::DataFile(name), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
      Debug::LogWarning("Recording: " + DataFolders::DataFile(name) + " cannot be read; a replay starts without it.");
      continue;
    }
    NetworkTape::RecordStartFile(name, bytes);
  }
}

void SessionStartFiles::Restore(bool freshFolder) {
  const auto files = NetworkTape::StartFiles();
  // Comes before the folder check, so that a recording without start files gives no warning.
  if (files.empty()) return;
  if (!freshFolder) {
    Debug::LogWarning("Replay: the recording's " + std::to_string(files.size()) + " cached file(s) are not restored into " +
                      DataFolders::Data() + ", which already holds a profile (replay with --temp-data).");
    return;
  }
  for (const auto& [name, bytes] : files) {
    std::string why;
    std::error_code ec;
    // The name comes from the recording, so it is checked before it becomes part of a path. After
    // that, a file already in the folder wins over the recorded one.
    if (!IsKept(name)) {
      Debug::LogWarning("Replay: the recording's file \"" + name + "\" is not one of the caches a session starts from; it is left out.");
    } else if (std::filesystem::exists(DataFolders::DataFile(name), ec)) {
      Debug::LogWarning("Replay: " + DataFolders::DataFile(name) + " is already there; the recording's copy is left out.");
    } else if (!WriteFileAtomically(DataFolders::DataFile(name), bytes, why)) {
      Debug::LogWarning("Replay: the recording's " + name + " was not restored: " + why + ".");
    }
  }
}

}  // namespace sf::app
