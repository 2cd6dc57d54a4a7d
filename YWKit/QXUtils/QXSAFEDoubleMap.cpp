#include "YWKit/QXUtils/QXSAFEDoubleMap.h"

namespace yw {

void QXSAFEDoubleMap::inDSyn(const std::function<void(pf::Dictionary&, pf::Dictionary&)>& block) {
    locked([&] {
        if (block) block(map(), secondemap());
    });
}

}  // namespace yw
