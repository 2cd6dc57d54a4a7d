#pragma once
// RBNumberModel: the more row of a section of a paged article list (a feed's
// block in an aggregate list): how many articles remain, whether a load
// runs, and the two blocks through which the row's cell and the block talk. The loading flag is atomic: a
// load claims it with one test-and-set (tryBeginLoading) from any thread;
// everything else belongs to the main thread.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "foundation/archive/Coder.h"
#include "foundation/object/Object.h"

namespace lunvex::ui {

class RBNumberModel;
using RBNumberModelPtr = std::shared_ptr<RBNumberModel>;

class RBNumberModel : public pf::Object, public pf::Coding {
public:
    using StateChanged = std::function<void(RBNumberModel&)>;
    using StartDo = std::function<bool(RBNumberModel&, bool more)>;

    static RBNumberModelPtr make() { return std::make_shared<RBNumberModel>(); }
    std::string className() const override { return "RBNumberModel"; }
    // "nextNumberValue" and "loading"; the blocks are not coded.
    void encodeWithCoder(pf::Coder& coder) const override;
    static pf::ObjectPtr initWithCoder(pf::Coder& coder);

    std::optional<std::int64_t> nextNumberValue() const;
    // Calls stateChanged when the value differs.
    void setNextNumberValue(std::optional<std::int64_t> value);
    bool loading() const { return loading_.load(); }
    void setLoading(bool on);
    // Claims the flag: false when a load already holds it.
    bool tryBeginLoading();

    void setStateChanged(StateChanged block);
    void setStartDo(StartDo block);

    // "余下%@篇" with the count above 0, else "没有更多数据" (both localized).
    std::string numberDesc() const;
    bool startMoreLoding();
    bool refreshLoding();

private:
    void changed();

    mutable std::mutex mutex_;
    std::optional<std::int64_t> nextNumberValue_;
    std::atomic<bool> loading_{false};
    StateChanged stateChanged_;
    StartDo startDo_;
};

}  // namespace lunvex::ui
