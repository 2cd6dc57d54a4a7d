#pragma once
// Opening a URL in the application the desktop chooses for its scheme.
#include <functional>
#include <optional>

#include "foundation/url/URL.h"

namespace yw {

// (url, success), called later on the main queue.
using OpenURLCompletion = std::function<void(const std::optional<pf::URL>& url, bool success)>;

// No URL: the completion gets (nothing, false) at once and the answer is false.
// Otherwise the desktop is asked to open it, the answer is true, and the
// completion gets the outcome when the launch has finished.
bool openSchemeURL(const std::optional<pf::URL>& url, const OpenURLCompletion& completion);

// Whether some application on this desktop handles the URL's scheme.
bool canOpenURLScheme(const std::string& scheme);

}  // namespace yw
