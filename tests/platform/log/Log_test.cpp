// ctest-labels: unit concurrency
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "foundation/log/Log.h"

TEST(Log, LinesReachTheDailyFileAndTheSinks) {
    std::vector<std::string> seen;
    auto token = pf::log::addSink([&](const std::string& m) { seen.push_back(m); });
    pf::log::write("first line");
    pf::log::removeSink(token);
    pf::log::write("second line");
    EXPECT_EQ(seen, (std::vector<std::string>{"first line"}));
    std::string file = pf::log::currentFilePath();
    ASSERT_FALSE(file.empty());
    EXPECT_NE(file.find("/Library/Logs/Lunvex/lunvex_"), std::string::npos) << file;
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    EXPECT_NE(text.str().find("first line"), std::string::npos);
    EXPECT_NE(text.str().find("second line"), std::string::npos);
}

TEST(Log, ManyThreadsWriteWholeLines) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 50; ++i) pf::log::write("thread " + std::to_string(t) + " line " + std::to_string(i));
        });
    for (auto& th : threads) th.join();
    std::stringstream text;
    text << std::ifstream(pf::log::currentFilePath()).rdbuf();
    EXPECT_NE(text.str().find("thread 3 line 49"), std::string::npos);
}
