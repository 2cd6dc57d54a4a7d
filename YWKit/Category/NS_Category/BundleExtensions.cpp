#include "YWKit/Category/NS_Category/BundleExtensions.h"

namespace yw {

std::shared_ptr<pf::Bundle> InMainBundleForName(const std::string& name) {
    auto path = pf::Bundle::main().pathForResource(name, "bundle");
    return path ? pf::Bundle::bundleWithPath(*path) : nullptr;
}

}  // namespace yw
