#pragma once
// Failures of the web view as URL errors: one table maps WebKit's and GLib's
// error domains to the URL error codes the callers compare.
#include <string>

#include "foundation/error/Error.h"

namespace pf::web {

// The URL error for a GError of a page load (`gerror` is a const GError*).
Error urlErrorFromWebError(const void* gerror, const std::string& failingURL);

}  // namespace pf::web
