#pragma once
// QXEGRange: one node of a tree of nested character ranges (UTF-16 units)
// over a post's text. The packet finder builds it while it strips paired
// markers; the rich-text layout reads it. A plain model object: positions
// only, built on one thread and read afterwards. Only the range pair is
// read and written atomically.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "foundation/archive/Coder.h"
#include "foundation/object/Object.h"
#include "foundation/text/Utf16.h"
#include "foundation/value/Value.h"

namespace yw {

class QXEGRange;
using QXEGRangePtr = std::shared_ptr<QXEGRange>;
using QXEGRangeList = std::vector<QXEGRangePtr>;

class QXEGRange : public pf::Object, public pf::Coding {
public:
    // Node kinds.
    enum : std::int64_t { kPlain = 0, kPack = 1, kPacket = 2 };

    QXEGRange() = default;
    static QXEGRangePtr init() { return std::make_shared<QXEGRange>(); }
    static QXEGRangePtr initWithRange(pf::Range range);
    static QXEGRangePtr initWithRange(pf::Range range, std::int64_t deep);
    static QXEGRangePtr RootRange(pf::Range range) { return initWithRange(range, 0); }
    static QXEGRangePtr ChildRange(pf::Range range) { return initWithRange(range, 1); }
    std::string className() const override { return "QXEGRange"; }

    // ---- fields ----
    std::int64_t deep() const { return deep_; }
    void setDeep(std::int64_t deep);
    std::int64_t maxDeep() const { return maxDeep_; }
    void setMaxDeep(std::int64_t v) { maxDeep_ = v; }
    std::int64_t type() const { return type_; }
    void setType(std::int64_t t) { type_ = t; }
    const std::optional<QXEGRangeList>& subRanges() const { return subRanges_; }
    void setSubRanges(std::optional<QXEGRangeList> list) { subRanges_ = std::move(list); }
    QXEGRangePtr parent() const { return parent_.lock(); }
    void setParent(const QXEGRangePtr& p) { parent_ = p; }
    pf::Dictionary& useInfo();
    void setUseInfo(pf::Dictionary d) { useInfo_ = std::move(d); }
    pf::Range range() const;
    void setRange(pf::Range r);

    // ---- depth ----
    void updateDeep();
    void updateToDeep(std::int64_t deep);
    std::int64_t makeMaxDeep() const;
    void resetMaxDeep() { maxDeep_ = makeMaxDeep(); }

    // ---- tests ----
    bool containRange(pf::Range r) const;
    bool equalRange(pf::Range r) const;
    bool isEqual(const QXEGRange& other) const;

    // ---- children ----
    void addChildRangeNode(const QXEGRangePtr& node, bool sort);
    QXEGRangePtr addChildRange(pf::Range r, bool sort);
    void removeAllChildren();
    void removeAllChildren(const QXEGRangeList& nodes);
    void removeFromParent();
    bool havePackSubRange() const;
    // Pre-order; siblings from the last to the first.
    void enumerateObjectsUsingBlock(const std::function<void(const QXEGRangePtr&)>& block);

    // ---- gaps ----
    QXEGRangeList discontinueRanges() const;
    QXEGRangeList packDiscontinueRanges() const;
    const QXEGRangeList& discontinueCacheRanges();
    const QXEGRangeList& packDiscontinueCacheRanges();
    void setDiscontinueCacheRanges(std::optional<QXEGRangeList> l) { discontinueCache_ = std::move(l); }
    void setPackDiscontinueCacheRanges(std::optional<QXEGRangeList> l) { packDiscontinueCache_ = std::move(l); }
    void cleanDiscontinueCacheRanges();

    // ---- moving and resizing ----
    using MoveBlock = std::function<bool(QXEGRange& node, bool isHead, std::int64_t value)>;
    void moveToHeadOffset(std::int64_t head, std::int64_t lengthAdd, bool containsChildren, const MoveBlock& block);
    void moveToHeadOffset(std::int64_t head) { moveToHeadOffset(head, 0, true, nullptr); }
    void changedInRange(pf::Range r, std::int64_t change);
    void _changedRange(pf::Range r, std::int64_t growth, const QXEGRange* skip);
    void appendPacktChildRange(const QXEGRangePtr& node, std::int64_t growth);
    QXEGRangePtr AddNestedPairingChildRange(pf::Range newRange, pf::Range oldRange, std::int64_t movePre,
                                            std::int64_t moveSuffix, bool ignoreNullRange);

    // ---- description ----
    static std::string rangeString(pf::Range r);
    std::string baseDesc() const;
    std::string description() const;
    std::string descFromString(const std::string& text) const;
    std::string allDescFromString(const std::string& text) const;
    void printString(const std::optional<std::string>& text) const;

    // ---- copying and coding ----
    QXEGRangePtr copy();
    void encodeWithCoder(pf::Coder& coder) const override;
    static pf::ObjectPtr initWithCoder(pf::Coder& coder);

protected:
    // A new node of the receiving class.
    virtual QXEGRangePtr makeNode() const { return std::make_shared<QXEGRange>(); }

private:
    QXEGRangePtr self() { return std::static_pointer_cast<QXEGRange>(shared_from_this()); }
    QXEGRangeList gaps(bool packetsOnly) const;

    std::int64_t deep_ = 0;
    std::int64_t maxDeep_ = 0;
    std::int64_t type_ = 0;
    std::optional<QXEGRangeList> subRanges_;
    std::weak_ptr<QXEGRange> parent_;
    std::optional<pf::Dictionary> useInfo_;
    std::optional<QXEGRangeList> discontinueCache_;
    std::optional<QXEGRangeList> packDiscontinueCache_;
    mutable std::mutex rangeMutex_;
    pf::Range range_{0, 0};
};

}  // namespace yw
