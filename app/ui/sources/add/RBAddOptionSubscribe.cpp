#include "app/ui/sources/add/RBAddOptionSubscribe.h"

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/sources/manager/RBSourceAggregateItem.h"
#include "app/sources/manager/RBSourceManager.h"
#include "app/ui/sources/add/RBAddOptionFactories.h"
#include "corvik/QXDispatch.h"

namespace lunvex {

using corvik::QXDispatch;

RBAddOutcome subscribeOutcome(std::int64_t added, std::int64_t existed, std::int64_t invalid, std::int64_t failed) {
    if (added > 0) return {RBToastKind::Success, "订阅成功", true};
    if (invalid > 0 || failed != 0) return {RBToastKind::Failure, "添加失败", false};
    if (existed > 0) return {RBToastKind::Information, "已经添加", true};
    return {RBToastKind::Failure, "无效源", false};
}

RBAddOutcome folderAddOutcome(bool success, std::int64_t added, std::int64_t failed) {
    if (!success) return {RBToastKind::Failure, "添加失败", false};
    if (added > 0) return {RBToastKind::Success, "订阅成功", true};
    if (failed > 0) return {RBToastKind::Failure, "添加失败", true};
    return {RBToastKind::Information, "已经添加", true};
}

void confirmFeedURLOption(const RBAddOptionPtr& option, RBAddPresenter& presenter, std::function<void(bool)> answer) {
    auto review = option ? feedURLReview(*option) : std::vector<std::pair<std::string, std::string>>{};
    if (review.empty()) {
        answer(true);
        return;
    }
    std::string message;
    for (const auto& [key, value] : review) {
        if (!message.empty()) message += "\n";
        message += key + ": " + value;
    }
    presenter.confirm(yw::localized("This feed runs its own settings. Subscribe?"), message,
                      yw::localized("Subscribe"), std::move(answer));
}

void subscribeInnerAppNews(const RBAddOptionPtr& option, const std::weak_ptr<RBAddPresenter>& presenter,
                           const std::shared_ptr<RBSourceManager>& manager, std::function<void()> completion) {
    auto shown = presenter.lock();
    if (!shown || !manager) return;
    std::weak_ptr<RBAddOption> weakOption = option;
    shown->confirm(yw::localized("确认订阅澄新闻？"), "", yw::localized("Subscribe"),
                   [weakOption, presenter, manager, completion](bool ok) {
                       if (!ok) return;
                       QXDispatch::ASYN_UIBg([weakOption, presenter, manager, completion] {
                           manager->subscribeAppRss();
                           auto appNews = manager->appNewsAggregateItem();
                           if (auto o = weakOption.lock()) o->setIsSubscribed(appNews && appNews->bsubscribe());
                           QXDispatch::ASYN_Main([presenter, completion] {
                               if (auto p = presenter.lock()) p->toast(RBToastKind::Success, yw::localized("订阅成功"));
                               if (completion) completion();
                           });
                       });
                   });
}

namespace add_option_subscribe_detail {

void finishOnMain(const std::weak_ptr<RBAddPresenter>& presenter, const std::weak_ptr<RBAddOption>& option,
                  const RBAddOptionCompletion& completion, bool done) {
    QXDispatch::ASYN_Main([presenter, option, completion, done] {
        if (auto p = presenter.lock()) p->setUserInteractionEnabled(true);
        if (completion) completion(option.lock(), done);
    });
}

void toastFrom(const std::weak_ptr<RBAddPresenter>& presenter, const RBAddOutcome& outcome) {
    if (auto p = presenter.lock()) p->toast(outcome.kind, yw::localized(outcome.text));
}

void subscribeOne(const RBAddOptionPtr& option, const std::weak_ptr<RBAddPresenter>& presenter,
                  const std::shared_ptr<RBSourceManager>& manager, const RBAddOptionCompletion& completion) {
    auto p = presenter.lock();
    if (!p) return;
    p->setUserInteractionEnabled(false);
    std::weak_ptr<RBAddOption> weakOption = option;
    QXDispatch::ASYN_UIBg([option, presenter, manager, completion, weakOption] {
        bool done = false;
        manager->subscribeAddOptionList(
            {option}, [&](const std::vector<RBAddOptionPtr>&, std::int64_t added, std::int64_t existed,
                          std::int64_t invalid, std::int64_t failed) {
                auto outcome = subscribeOutcome(added, existed, invalid, failed);
                toastFrom(presenter, outcome);
                done = outcome.done;
            });
        finishOnMain(presenter, weakOption, completion, done);
    });
}

void addToFolder(const RBAddOptionPtr& option, const std::weak_ptr<RBAddPresenter>& presenter,
                 const std::shared_ptr<RBSourceManager>& manager, const RBAddOptionCompletion& completion) {
    auto p = presenter.lock();
    if (!p) return;
    std::weak_ptr<RBAddOption> weakOption = option;
    p->selectInterestClip([weakOption, presenter, manager, completion](
                              const RBSourceAggregateItemPtr& folder, bool cancelled, std::function<void(bool)> dismiss) {
        auto option = weakOption.lock();
        if (folder && !cancelled && option) {
            if (auto p = presenter.lock()) p->setUserInteractionEnabled(false);
            QXDispatch::ASYN_UIBg([option, folder, presenter, manager, completion, weakOption] {
                bool done = false;
                manager->addOptionFromItems({option}, folder,
                                            [&](const RBSourceAggregateItemPtr&, std::int64_t added, std::int64_t,
                                                std::int64_t failed, bool ok) {
                                                auto outcome = folderAddOutcome(ok, added, failed);
                                                toastFrom(presenter, outcome);
                                                done = ok;
                                            });
                finishOnMain(presenter, weakOption, completion, done);
            });
        }
        if (dismiss) dismiss(true);
    });
}

}  // namespace add_option_subscribe_detail

using namespace add_option_subscribe_detail;

void optionSubscribe(const RBAddOptionPtr& option, const std::weak_ptr<RBAddPresenter>& presenter,
                     const std::shared_ptr<RBSourceManager>& manager, RBAddOptionCompletion completion) {
    auto p = presenter.lock();
    if (!option || !p || !manager) return;
    if (option->className() == "RBAddOptionInnerAppNews") {
        if (option->isSubscribed()) {
            p->toast(RBToastKind::Information, yw::localized("已经添加"));
            if (completion) completion(option, true);
            return;
        }
        std::weak_ptr<RBAddOption> weakOption = option;
        subscribeInnerAppNews(option, presenter, manager, [presenter, weakOption, completion] {
            if (auto p = presenter.lock()) p->toast(RBToastKind::Success, yw::localized("订阅成功"));
            if (completion) completion(weakOption.lock(), true);
        });
        return;
    }
    std::weak_ptr<RBAddOption> weakOption = option;
    confirmFeedURLOption(option, *p, [weakOption, presenter, manager, completion](bool accepted) {
        auto option = weakOption.lock();
        auto p = presenter.lock();
        if (!accepted || !option || !p) return;
        p->actionSheet({yw::localized("加入兴趣夹"), yw::localized("Subscribe")},
                       [weakOption, presenter, manager, completion](long index) {
                           auto option = weakOption.lock();
                           if (!option) return;
                           if (index == 2) addToFolder(option, presenter, manager, completion);
                           else if (index == 3) subscribeOne(option, presenter, manager, completion);
                       });
    });
}

}  // namespace lunvex
