#pragma once
// RBListPageSource: what a paged article list asks of the source it pages:
// pages around an article, the first or last page, whether it downloads and
// a download now. One form over a feed's and over the in-app news's source
// item, whose queries have the same shape. The queries run on the calling
// thread (a loading queue) and answer before they return.
#include <functional>
#include <memory>

#include "app/sources/manager/RBSourceItem.h"

namespace lunvex::ui {

class RBListPageSource {
public:
    virtual ~RBListPageSource() = default;
    virtual void queryDBModels(std::uint64_t pageSize, const OptInt& modelNid, std::int64_t direction, bool reverseOrder,
                               const RBSourceItem::ItemPageBlock& resultBlock) = 0;
    virtual void queryLastDBModels(std::uint64_t pageSize, bool reverseOrder, bool preOrNext,
                                   const RBSourceItem::ItemLastPageBlock& resultBlock) = 0;
    virtual bool downloading() const = 0;
    // Answers whether a download started; cancel answers whether the list is gone.
    virtual bool autoDownloadData(std::function<bool()> cancel) = 0;
};

template <class Source>
class RBListPageSourceOf : public RBListPageSource {
public:
    explicit RBListPageSourceOf(std::shared_ptr<Source> source) : source_(std::move(source)) {}
    void queryDBModels(std::uint64_t pageSize, const OptInt& modelNid, std::int64_t direction, bool reverseOrder,
                       const RBSourceItem::ItemPageBlock& resultBlock) override {
        source_->queryDBModels(pageSize, modelNid, direction, reverseOrder, std::nullopt, std::nullopt, resultBlock);
    }
    void queryLastDBModels(std::uint64_t pageSize, bool reverseOrder, bool preOrNext,
                           const RBSourceItem::ItemLastPageBlock& resultBlock) override {
        source_->queryLastDBModels(pageSize, reverseOrder, preOrNext, std::nullopt, resultBlock);
    }
    bool downloading() const override { return source_->downloading(); }
    bool autoDownloadData(std::function<bool()> cancel) override {
        return source_->autoDownloadData(false, true, [cancel](const RBRssPtr&) { return cancel && cancel(); }, nullptr);
    }

private:
    std::shared_ptr<Source> source_;
};

}  // namespace lunvex::ui
