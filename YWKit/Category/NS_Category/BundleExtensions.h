#pragma once
// Finding resource bundles inside the main bundle.
#include <memory>
#include <string>

#include "foundation/files/Bundle.h"

namespace yw {

// The bundle at the main bundle's resource "<name>.bundle"; nullptr when there is none.
std::shared_ptr<pf::Bundle> InMainBundleForName(const std::string& name);

}  // namespace yw
