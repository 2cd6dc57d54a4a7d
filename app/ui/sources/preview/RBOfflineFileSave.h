#pragma once
// Saving a previewed feed file among the offline pages: the title reduced to
// a safe base name (no folder parts, no control characters, no leading dots),
// with the file's own extension, under a name not used yet in the folder.
// The copy runs on a global queue; the answer comes on the main queue.
#include <functional>
#include <optional>
#include <string>

namespace lunvex::ui {

// The title as a file base name: separators and control characters become
// "_", leading dots and blanks go, at most 120 bytes (whole characters); "feed"
// when nothing is left.
std::string rbSafeFileBaseName(const std::string& title);

// (the saved file's path, success)
using RBOfflineFileSaveCompletion = std::function<void(const std::string& path, bool success)>;
// The folder is made when missing; fileUrl is a path or a file: URL.
void rbSaveOfflineWebpageFile(const std::string& fileUrl, const std::optional<std::string>& title,
                              const std::string& folder, RBOfflineFileSaveCompletion completion);

}  // namespace lunvex::ui
