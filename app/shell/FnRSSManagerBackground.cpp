// FnRSSManager's background tasks: the feed refresh and the article cleaning.
#include <glib.h>

#include "app/settings/Settings.h"
#include "app/shell/FnRSSManager.h"
#include "app/shell/bgtask/QXAppBgTaskManager.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/log/Log.h"
#include "foundation/value/Date.h"

namespace lunvex::shell {

namespace fn_rss_background_detail {

bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool cleanOptionOn(std::int64_t n) { return n >= 1 && n <= 3; }

// Now minus n calendar months, in seconds since 1970.
double monthsBeforeNow(std::int64_t months) {
    GDateTime* now = g_date_time_new_now_local();
    GDateTime* before = g_date_time_add_months(now, -int(months));
    const double seconds = double(g_date_time_to_unix(before)) + g_date_time_get_microsecond(before) / 1e6;
    g_date_time_unref(before);
    g_date_time_unref(now);
    return seconds;
}

}  // namespace fn_rss_background_detail

bool FnRSSManager::RegisterBackgroundTask(const std::string& identifier, QXAppBgTaskManager& manager) {
    using namespace fn_rss_background_detail;
    if (endsWith(identifier, "feedRefresh")) {
        manager.registerBgTaskId(
            identifier, true,
            [](QXAppBgTask& task) {
                task.shouldSubmitTask = [](QXAppBgTask&) { return Settings::set()->autoBgUpdateFeeds(); };
                task.afterTimer = 60.0;
                task.inBgAfterTimer = 300.0;
            },
            [this](QXAppBgTask&, const BgSystemTaskPtr&, const QXAppBgTaskCourse::Ptr& course) {
                std::weak_ptr<QXAppBgTaskCourse> weak = course;
                course->setTaskShouldEnd([this](QXAppBgTaskCourse& c) {
                    if ((c.isCancelled() || c.isExpiration()) && background_.cancelBackgroundFetch)
                        background_.cancelBackgroundFetch();
                });
                course->setTaskCleanEnd([this](QXAppBgTaskCourse&) {
                    if (background_.forceCleanBackgroundFetch) background_.forceCleanBackgroundFetch();
                });
                performFetch(
                    [weak] {
                        auto c = weak.lock();
                        return !c || c->isExpiration() || c->isCancelled();
                    },
                    [weak](bool, bool finished) {
                        auto c = weak.lock();
                        if (!c) return;
                        if (c->endCount().fetch_add(1) + 1 > 1) return;
                        const bool result = (!c->isCancelled() && !c->isExpiration()) ? true : finished;
                        c->userCallTaskRunResult(result);
                        c->setUserCallTaskRunResult(nullptr);
                    });
            });
        return true;
    }
    if (endsWith(identifier, "article_db_clean")) {
        return manager.registerBgTaskId(
            identifier, false,
            [](QXAppBgTask& task) {
                task.shouldSubmitTask = [](QXAppBgTask&) {
                    return cleanOptionOn(Settings::set()->bgAutoCleanArticleOption());
                };
            },
            [this](QXAppBgTask&, const BgSystemTaskPtr&, const QXAppBgTaskCourse::Ptr& course) {
                std::weak_ptr<QXAppBgTaskCourse> weak = course;
                performCleanCacheInBackgroundTask([weak](std::int64_t code) {
                    if (code < 0) return;
                    if (auto c = weak.lock()) c->userCallTaskRunResult(true);
                });
            });
    }
    return false;
}

void FnRSSManager::performFetch(std::function<bool()> cancel, std::function<void(bool, bool)> completion) {
    auto start = [](bool started) {
        pf::log::write(started ? "Background Fetch do..." : "Background Fetch not start...");
    };
    auto cancelBlock = [cancel] { return cancel ? cancel() : true; };
    auto done = [completion](const std::string& title, std::int64_t state, std::int64_t total, std::int64_t updated,
                             std::int64_t added) {
        bool noData = true, finished = false;
        if (state == 0) {
            pf::log::write("Background Fetch finished,itemTitle:" + title + ",updated:[" + std::to_string(updated) +
                           "], total:[" + std::to_string(total) + "], add out article:[" + std::to_string(added) + "] ");
            noData = updated <= 0 && added == 0;
            finished = true;
        } else if (state == 1 || state == 2) {
            pf::log::write("Background Fetch busy, did end.");
        } else if (state == -2) {
            pf::log::write("Background Fetch not feed, did end.");
        } else {
            pf::log::write("Background Fetch  undefine, did end.");
        }
        if (completion) completion(noData, finished);
    };
    if (!background_.backgroundFetchFeedsBlock) {
        // No source manager: nothing to refresh.
        start(false);
        done(std::string(), -2, 0, 0, 0);
        return;
    }
    background_.backgroundFetchFeedsBlock(start, cancelBlock, done);
}

void FnRSSManager::performCleanCacheInBackgroundTask(std::function<void(std::int64_t)> completion) {
    using namespace fn_rss_background_detail;
    const std::int64_t n = Settings::set()->bgAutoCleanArticleOption();
    if (!cleanOptionOn(n)) {
        if (completion) completion(1);
        return;
    }
    if (background_.lastCleanArticleDate) {
        auto last = background_.lastCleanArticleDate();
        if (last && *last > pf::Date::now().secondsSince1970 - 604800.0) {
            if (completion) completion(2);
            return;
        }
    }
    auto clean = background_.synCleanArticleBeforeDate;
    pf::DispatchQueue::global(pf::QoS::Utility)->async([clean, completion, n] {
        if (clean) clean(monthsBeforeNow(n));
        if (completion) completion(0);
    });
}

}  // namespace lunvex::shell
