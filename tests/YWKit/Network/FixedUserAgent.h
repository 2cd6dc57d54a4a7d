#pragma once
// Network tests: a stand-in for the hidden web view that tells the user-agent
// registry the system's agent, so the registry's learning timer is done before
// the test program exits. Include it in one test file per program.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "YWKit/Network/QXHttpUserAgent.h"
#include "foundation/dispatch/RunLoop.h"

namespace lunvex::test {

class FixedAgent : public yw::QXUserAgentEvaluator {
public:
    void evaluateUserAgent(std::function<void(std::optional<std::string>)> completion) override {
        completion(std::string("Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15 (KHTML, like Gecko)"));
    }
};

class FixedAgentEnvironment : public ::testing::Environment {
public:
    void SetUp() override { yw::QXHttpUserAgent::setEvaluator(std::make_shared<FixedAgent>()); }
    void TearDown() override {
        waitFor([] { return !yw::QXHttpUserAgent::shareAppUserAgent()->isLearning(); }, 5.0);
        pf::RunLoop::runFor(0.05);
    }
};

inline ::testing::Environment* const kFixedAgentEnvironment =
    ::testing::AddGlobalTestEnvironment(new FixedAgentEnvironment);

}  // namespace lunvex::test
