#pragma once
// A plain read model that carries only an article's id, and the reader's
// question put to a list's navigation, for tests that follow what a list
// hands the reader.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "TestSupport.h"
#include "app/shell/router/RBReadModel.h"
#include "app/ui/sources/home/RBReaderNavigation.h"

namespace lunvex::ui::read_model_test {

class IdReadModel : public shell::RBReadModel {
public:
    explicit IdReadModel(std::optional<std::int64_t> nid) : nid_(nid) {}
    std::string webURL() const override { return {}; }
    std::int64_t webOpenType() const override { return 0; }
    std::optional<std::int64_t> qxemode() const override { return nid_; }
    void tryOption(std::int64_t, OptionResponse) override {}

private:
    std::optional<std::int64_t> nid_;
};

// The id a read model carries; -1 for none.
inline std::int64_t readModelNid(const shell::RBReadModelPtr& m) { return m ? m->qxemode().value_or(-1) : -1; }

// Asks the navigation about the article of that id from a thread of its own,
// as the reader does; waits for the answer and for settled(), then
// quietSeconds more in which no second answer may come. {nullptr, 99} when
// none came.
inline RBReaderNavigationReply askNavigation(const RBReaderNavigationBlock& navigation, std::int64_t nid,
                                             RBReaderNavigationAction action, const std::function<bool()>& settled,
                                             double quietSeconds = 0) {
    auto reply = std::make_shared<std::optional<RBReaderNavigationReply>>();
    auto mutex = std::make_shared<std::mutex>();
    auto answers = std::make_shared<std::atomic<int>>(0);
    std::thread([=] {
        navigation(std::make_shared<IdReadModel>(nid), action, [=](const RBReaderNavigationReply& r) {
            std::lock_guard lock(*mutex);
            *reply = r;
            ++*answers;
        });
    }).join();
    EXPECT_TRUE(test::waitFor([&] { return answers->load() > 0 && settled(); }, 20));
    if (quietSeconds > 0) test::waitFor([] { return false; }, quietSeconds);
    std::lock_guard lock(*mutex);
    EXPECT_EQ(answers->load(), 1);
    return reply->value_or(RBReaderNavigationReply{nullptr, 99});
}

}  // namespace lunvex::ui::read_model_test
