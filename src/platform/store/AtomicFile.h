#pragma once
// Writing a whole file so that a crash never leaves half of it behind: readers see the old file
// or the new one. The temporary file is named "<path>.tmp-XXXXXX", which the start of the game
// removes when a killed run left one (DataFolders::RemoveStaleTempFiles).
#include <string>

namespace sf {

/// Writes `contents` to a temporary file next to `path`, flushes it to disk and renames it over
/// `path`. False (and `reason`, naming the file and what failed) on failure; the temporary file is
/// removed then and `path` is left as it was.
bool WriteFileAtomically(const std::string& path, const std::string& contents, std::string& reason);

}  // namespace sf
