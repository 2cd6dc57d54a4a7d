#pragma once
// RBListModel: one feed's block in an aggregate's article list: a header row
// (the model itself), the loaded articles and the more row (moreMode). It
// pages the feed's articles through the feed's source item and follows the
// feed's after-count through the source notifications.
//
// Threads: the model belongs to the main thread. Queries run on the
// user-initiated queue (the news database's read queue beneath), except
// prepareLoad, which queries on the caller's thread; results are applied on
// the main queue. moreMode's loading flag is claimed with one atomic
// test-and-set, so two loads never overlap. Blocks hold the model weakly.
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/feeds/model/QXEModel.h"
#include "app/feeds/model/RBFilterWrap.h"
#include "app/ui/tables/RBNumberModel.h"
#include "foundation/notification/NotificationCenter.h"
#include "foundation/object/Object.h"
#include "ui/IndexPath.h"

namespace lunvex {
class RBSourceItem;
class RBRssProtocol;
}

namespace lunvex::ui {

class RBListModel;
using RBListModelPtr = std::shared_ptr<RBListModel>;

// A range of table rows of a block; location kNotFound means none.
struct RBRowRange {
    static constexpr long kNotFound = -1;
    long location = 0;
    long length = 0;
};

class RBListModel : public pf::Object, public pf::Coding {
public:
    using Models = std::vector<QXEModelPtr>;
    using Completion = std::function<void(RBListModel&)>;
    // (model, busy, countChanged, inserted rows, answered)
    using MoreCompletion = std::function<void(RBListModel&, bool, bool, RBRowRange, bool)>;
    using RemoveBlock = std::function<bool(long location, long length)>;
    // The surplus rows (table rows, header is row 0) and the block that drops them.
    using ShouldSizeToFit = std::function<bool(RBListModel&, long location, long length, const RemoveBlock&)>;
    using AppendData = std::function<RBRowRange(RBListModel&, const Models&)>;
    using DeleteModels = std::function<void(const Models&)>;

    static RBListModelPtr make();
    ~RBListModel() override;
    std::string className() const override { return "RBListModel"; }
    // The articles, counts, page sizes and more row; the feed, aggregate and
    // blocks are not coded.
    void encodeWithCoder(pf::Coder& coder) const override;
    static pf::ObjectPtr initWithCoder(pf::Coder& coder);

    const std::shared_ptr<RBSourceItem>& source() const { return source_; }
    void setSource(std::shared_ptr<RBSourceItem> feed);
    const std::shared_ptr<RBRssProtocol>& aggregate() const { return aggregate_; }
    void setAggregate(std::shared_ptr<RBRssProtocol> aggregate);

    const Models& sections() const { return sections_; }
    std::int64_t preMoreCount() const { return preMoreCount_; }
    void setPreMoreCount(std::int64_t n) { preMoreCount_ = n; }
    std::int64_t nextMoreCount() const { return nextMoreCount_; }
    // Sets the field at once and the row's value on a later turn of the main queue.
    void setNextMoreCount(std::int64_t n);
    long loadSetPageSize = 0, loadPrePageSize = 0, loadNextPageSize = 0;
    const RBNumberModelPtr& moreMode() const { return moreMode_; }
    void setMoreMode(RBNumberModelPtr mode);

    AppendData appendData;
    std::function<void(RBListModel&, bool)> noMoreData;
    std::function<void(RBListModel&, std::int64_t)> sourceUpdateModes;
    ShouldSizeToFit shouldSizeToFit;
    std::function<std::optional<std::vector<QXFConditionEntry>>(RBListModel&)> otherLoaderMFilterConditionList;
    // Marks burnt articles deleted; by default through the feed's source manager.
    DeleteModels deleteModels;

    // Rows: the model (header), the articles, the more row.
    std::vector<pf::Value> dataSource();
    long dataSourceCount() const { return static_cast<long>(sections_.size()) + 2; }
    long dataCount() const { return static_cast<long>(sections_.size()); }
    OptInt headerNid() const;
    OptInt footerNid() const;

    void reLoadListModelDataSource(Completion completion);
    void prepareLoad();
    void asynRLoadListModelDataSource(Completion completion);
    void asynLoadSectionMoreDataSource(MoreCompletion completion);
    void asynMoreLoadListModelDataSource(MoreCompletion completion) { asynLoadSectionMoreDataSource(std::move(completion)); }
    bool startRunUserAction(bool more);

    bool sizeToFit();
    void reset() { sections_.clear(); }
    std::vector<pf::ui::IndexPath> needRemoveRowsForSection(long section);
    void removeDataAtIndex(long row);
    void removeDataRange(long location, long length);
    void dataAppend(const Models& models);
    RBRowRange _insertStartRange() const { return {dataCount() + 1, 0}; }
    RBRowRange _insertStartRange(const Models& models) const { return {dataCount() + 1, static_cast<long>(models.size())}; }
    RBRowRange _appendData(const Models& models);

    bool loading() const { return moreMode_->loading(); }
    bool useExtensionImages() const;

private:
    void load(bool synchronous, Completion completion);
    void sourceMxOffsetChanged(const pf::Notification& n);
    Models newModels(const Models& page) const;
    std::optional<std::vector<QXFConditionEntry>> filterList();

    std::shared_ptr<RBSourceItem> source_;
    std::shared_ptr<RBRssProtocol> aggregate_;
    Models sections_;
    std::int64_t preMoreCount_ = 0;
    std::int64_t nextMoreCount_ = 0;
    RBNumberModelPtr moreMode_;
    pf::NotificationCenter::Token sourceToken_ = 0;
};

}  // namespace lunvex::ui
