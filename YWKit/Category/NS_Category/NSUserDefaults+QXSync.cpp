#include "YWKit/Category/NS_Category/NSUserDefaults+QXSync.h"

namespace yw {

bool syn_setObject(pf::UserDefaults& defaults, const pf::Value& value, const std::string& key) {
    if (!defaults.setObject(value, key)) return false;
    return defaults.synchronize();
}

}  // namespace yw
