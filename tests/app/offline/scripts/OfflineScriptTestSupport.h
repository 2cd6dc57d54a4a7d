#pragma once
// A small script the editor tests start from: one parser matching
// "example" with one wrap on "//article".
#include <string>

#include "app/offline/scripts/QXEItOfflineScript.h"

namespace lunvex::offline_test {

inline QXEItOfflineScript sampleScript(const std::string& name) {
    QXEItOfflineScript s;
    s.name = name;
    s.desc = "site";
    QXEIOSItem item;
    item.match = "example";
    QXEIOSWrap wrap;
    wrap.xpath = "//article";
    item.wraps.push_back(wrap);
    s.parsers.push_back(item);
    return s;
}

}  // namespace lunvex::offline_test
