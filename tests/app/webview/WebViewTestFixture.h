#pragma once
// The fixture of the web view suites: WebKit without its sandbox (test
// machines have no user namespaces for it), the build's enciphered
// resources, GTK started, and a fresh application after each test.
#include <gtest/gtest.h>

#include <cstdlib>

#include "ui/Application.h"
#include "ui/test/UITest.h"

namespace lunvex::test {

class WebViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS", "1", 1);
        setenv("LUNVEX_RESOURCES", LUNVEX_BUILD_RESOURCES, 1);
        pf::ui::test::startGtk();
    }
    void TearDown() override { pf::ui::Application::shared().resetForTesting(); }
};

}  // namespace lunvex::test
