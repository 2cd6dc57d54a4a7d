#pragma once
// QXSAFEDoubleMap: a QXSAFEMap with a second dictionary; inDSyn gives both,
// under the same locker as inSyn.
#include <functional>
#include <memory>

#include "YWKit/QXUtils/QXSAFEMap.h"

namespace yw {

class QXSAFEDoubleMap : public QXSAFEMap {
public:
    QXSAFEDoubleMap() = default;

    void inDSyn(const std::function<void(pf::Dictionary& map, pf::Dictionary& secondemap)>& block);

    // Unguarded: for set-up, or when no other thread can reach the map.
    pf::Dictionary& secondemap() { return secondemap_; }
    void setSecondemap(pf::Dictionary map) { secondemap_ = std::move(map); }

private:
    pf::Dictionary secondemap_;
};

using QXSAFEDoubleMapPtr = std::shared_ptr<QXSAFEDoubleMap>;

}  // namespace yw
