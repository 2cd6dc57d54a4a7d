#pragma once
// RBAOPMLOutLine: a subscription candidate made from one "outline" element of
// an OPML file: a feed, or a fold (no usable feed address, or children)
// holding the candidates of its children. Made on the thread that reads the
// file; afterwards read on the main thread. The counts of a fold are kept
// once made.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/sources/manager/RBAddOption.h"
#include "foundation/xml/XMLNode.h"

namespace lunvex::ui {

class RBAOPMLOutLine;
using RBAOPMLOutLinePtr = std::shared_ptr<RBAOPMLOutLine>;

class RBAOPMLOutLine : public RBAddOption {
public:
    // Answers whether a feed address is already subscribed.
    using CheckSubscribe = std::function<bool(const RBAOPMLOutLine& candidate)>;

    // None for a missing element, or one whose title and text are both empty
    // (its children are not read then).
    static RBAOPMLOutLinePtr initParserElement(const pf::xml::NodePtr& element, const CheckSubscribe& checkSubscribe);
    std::string className() const override { return "RBAOPMLOutLine"; }

    // The site dictionary's "url" makes an http or https address of at least 7 characters.
    bool isNode() const;
    bool fold() const { return fold_; }
    const std::vector<RBAOPMLOutLinePtr>& list() const { return list_; }
    // Every feed candidate below a fold, folds flattened at every depth.
    std::vector<RBAOPMLOutLinePtr> getAllOptions() const;
    std::int64_t subAPCount() const { return subAPCount_; }
    // Counted on first ask, then kept.
    std::int64_t subAPNoSubscribeCount();
    // A fold: "unsubscribed/all"; a feed: its address as written.
    std::string rowSubTitle();
    const pf::Dictionary& siteInfo() const;

protected:
    RBAOPMLOutLine() = default;

private:
    bool fold_ = false;
    std::vector<RBAOPMLOutLinePtr> list_;
    std::int64_t subAPCount_ = -1;
    std::int64_t subAPNoSubscribeCount_ = -1;
};

}  // namespace lunvex::ui
