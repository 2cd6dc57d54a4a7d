#pragma once
// Keeps the shell's tests on loopback: the station's base servers point at a
// port nothing listens on, so a delegate's launch check never leaves the host.
#include "foundation/defaults/UserDefaults.h"

namespace lunvex::test {

inline void useLoopbackStation() {
    auto d = pf::UserDefaults::standard();
    for (const char* k : {"app_server_base_url_0", "app_server_base_url_1", "app_server_base_url_2"})
        d->setObject(pf::Value(std::string("http://127.0.0.1:9/")), k);
    d->synchronize();
}

}  // namespace lunvex::test
