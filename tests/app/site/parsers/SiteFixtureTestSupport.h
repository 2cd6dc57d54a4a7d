#pragma once
// Reads a fixture site page or rule file, whole; empty when it is missing.
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/TestSupport.h"

namespace lunvex::site_fixture_test {

inline std::string siteFixture(const std::string& name) {
    std::ifstream in(lunvex::test::sourceDir() / "tests/app/site/parsers/fixtures/sites" / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace lunvex::site_fixture_test
