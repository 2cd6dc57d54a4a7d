#pragma once
// Fixtures of the source cell tests: sources whose answers the test sets,
// and a wait on the main loop.
#include <functional>
#include <string>

#include "app/sources/manager/RBSourceProtocols.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/dispatch/RunLoop.h"

namespace lunvex::test {

// A feed with settable answers; signal() raises a change key.
struct FakeFeed : RBRssSourceProtocol {
    std::string titleText = "Feed", sub, date, url = "https://example.com/feed.xml", about;
    std::int64_t badge = 0;
    bool session = false, top = false, loading = false, readable = true, unreadable = true, quiet = false;
    std::string className() const override { return "FakeFeed"; }
    std::string title() const override { return titleText; }
    std::string subTitle() const override { return sub; }
    std::string dateDes() const override { return date; }
    std::string rssUrl() const override { return url; }
    std::string summary() const override { return about; }
    std::int64_t badgeValue() const override { return badge; }
    bool bsession() const override { return session; }
    bool isTop() const override { return top; }
    bool doNotDisturb() const override { return quiet; }
    bool downloading() const override { return loading; }
    bool canSetReaded() const override { return readable; }
    bool canSetUnReaded() const override { return unreadable; }
    bool canEdit() const override { return true; }
    void signal(const std::string& key) { setChangedSelectorStr(key); }
};

struct FakeFolder : RBRssAggregateProtocol {
    bool onlyFilter = false;
    std::string title() const override { return "Folder"; }
    bool isOnlyFilter() const override { return onlyFilter; }
};

struct FakeAccountFeed : RBRssCommonProtocol {
    bool active = true;
    std::string title() const override { return "Account feed"; }
    bool isActive() const override { return active; }
};

struct PlainSource : RBRssProtocol {};

inline bool waitUntil(const std::function<bool()>& done, double seconds = 20) {
    return pf::RunLoop::runUntil(done, seconds);
}

// Runs the main loop until work queued so far has run.
inline void drainMain() {
    bool ran = false;
    pf::DispatchQueue::main()->async([&] { ran = true; });
    waitUntil([&] { return ran; });
}

}  // namespace lunvex::test
