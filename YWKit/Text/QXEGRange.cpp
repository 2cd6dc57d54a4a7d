#include "YWKit/Text/QXEGRange.h"

#include <algorithm>
#include <cstdio>

#include "YWKit/Category/NS_Category/NSCoder+QXArchive.h"
#include "foundation/log/Log.h"

namespace yw {

namespace {
namespace qxeg_range_detail {
const pf::CodingRegistration kRegistration("QXEGRange", &QXEGRange::initWithCoder);

std::optional<pf::Range> parseRange(const std::string& s) {
    long long loc = 0, len = 0;
    if (std::sscanf(s.c_str(), "{%lld, %lld}", &loc, &len) != 2) return std::nullopt;
    return pf::Range{loc, len};
}
pf::Array listValue(const QXEGRangeList& list) {
    pf::Array a;
    for (const auto& n : list) a.emplace_back(n);
    return a;
}
QXEGRangeList nodesOf(const pf::Array& a) {
    QXEGRangeList out;
    for (const auto& v : a)
        if (auto n = v.asObjectOf<QXEGRange>()) out.push_back(n);
    return out;
}
}  // namespace qxeg_range_detail
}  // namespace

QXEGRangePtr QXEGRange::initWithRange(pf::Range range) {
    auto n = init();
    n->setRange(range);
    return n;
}

QXEGRangePtr QXEGRange::initWithRange(pf::Range range, std::int64_t deep) {
    auto n = initWithRange(range);
    n->setDeep(deep);
    return n;
}

void QXEGRange::setDeep(std::int64_t deep) {
    if (deep == deep_) return;
    deep_ = deep;
    updateDeep();
}

pf::Dictionary& QXEGRange::useInfo() {
    if (!useInfo_) useInfo_.emplace();
    return *useInfo_;
}

pf::Range QXEGRange::range() const {
    std::lock_guard<std::mutex> lock(rangeMutex_);
    return range_;
}

void QXEGRange::setRange(pf::Range r) {
    std::lock_guard<std::mutex> lock(rangeMutex_);
    range_ = r;
}

void QXEGRange::updateDeep() {
    if (!subRanges_) return;
    for (auto& c : *subRanges_) {
        c->setDeep(deep_ + 1);
        c->updateDeep();
    }
}

void QXEGRange::updateToDeep(std::int64_t deep) {
    setDeep(deep);
    if (!subRanges_) return;
    for (auto& c : *subRanges_) c->updateToDeep(deep + 1);
}

std::int64_t QXEGRange::makeMaxDeep() const {
    std::int64_t m = deep_;
    if (subRanges_)
        for (auto& c : *subRanges_) m = std::max(m, c->makeMaxDeep());
    return m;
}

bool QXEGRange::containRange(pf::Range r) const {
    if (!r.found() || r.length == 0) return false;
    pf::Range me = range();
    return me.location <= r.location && r.location < me.end() && r.end() < me.end();
}

bool QXEGRange::equalRange(pf::Range r) const {
    if (!r.found() || r.length == 0) return false;
    return range() == r;
}

bool QXEGRange::isEqual(const QXEGRange& o) const {
    if (!(range() == o.range()) || deep_ != o.deep_) return false;
    std::size_t a = subRanges_ ? subRanges_->size() : 0, b = o.subRanges_ ? o.subRanges_->size() : 0;
    if (a != b) return false;
    for (std::size_t i = 0; i < a; ++i)
        if (!(*subRanges_)[i]->isEqual(*(*o.subRanges_)[i])) return false;
    return true;
}

void QXEGRange::addChildRangeNode(const QXEGRangePtr& node, bool sort) {
    if (!node) return;
    node->removeFromParent();
    if (!subRanges_) {
        subRanges_.emplace();
        subRanges_->push_back(node);
    } else if (sort && !subRanges_->empty()) {
        enum { Append, None, Insert } outcome = Append;
        std::size_t at = 0;
        pf::Range nr = node->range();
        for (std::size_t i = 0; i < subRanges_->size(); ++i) {
            const auto& c = (*subRanges_)[i];
            bool stop = false;
            if (c->isEqual(*node)) {
                outcome = None;
                stop = true;
            }
            if (c->range().location >= nr.end()) {
                outcome = Insert;
                at = i;
                stop = true;
            }
            if (stop) break;
        }
        if (outcome == Append) subRanges_->push_back(node);
        else if (outcome == Insert) subRanges_->insert(subRanges_->begin() + static_cast<std::ptrdiff_t>(at), node);
    } else {
        subRanges_->push_back(node);
    }
    node->setDeep(deep_ + 1);
    node->parent_ = self();
}

QXEGRangePtr QXEGRange::addChildRange(pf::Range r, bool sort) {
    pf::Range me = range();
    if (!r.found() || r.length == 0 || r.location < me.location || r.location >= me.end() || r.end() >= me.end()) return nullptr;
    auto node = makeNode();
    node->setRange(r);
    node->setDeep(1);
    addChildRangeNode(node, sort);
    return node;
}

void QXEGRange::removeAllChildren() {
    if (!subRanges_) return;
    for (auto& c : *subRanges_) c->parent_.reset();
    subRanges_->clear();
}

void QXEGRange::removeAllChildren(const QXEGRangeList& nodes) {
    for (const auto& n : nodes) {
        if (subRanges_)
            subRanges_->erase(std::remove_if(subRanges_->begin(), subRanges_->end(),
                                             [&](const QXEGRangePtr& c) { return c->isEqual(*n); }),
                              subRanges_->end());
        n->parent_.reset();
    }
}

void QXEGRange::removeFromParent() {
    if (auto p = parent_.lock()) p->removeAllChildren({self()});
    parent_.reset();
}

bool QXEGRange::havePackSubRange() const {
    if (!subRanges_) return false;
    for (auto& c : *subRanges_)
        if (c->type_ == kPack) return true;
    return false;
}

void QXEGRange::enumerateObjectsUsingBlock(const std::function<void(const QXEGRangePtr&)>& block) {
    if (block) block(self());
    if (!subRanges_) return;
    QXEGRangeList children = *subRanges_;
    for (auto it = children.rbegin(); it != children.rend(); ++it) (*it)->enumerateObjectsUsingBlock(block);
}

QXEGRangeList QXEGRange::gaps(bool packetsOnly) const {
    QXEGRangeList out;
    if (!subRanges_ || subRanges_->empty()) return out;
    pf::Range me = range();
    auto gap = [&](std::int64_t from, std::int64_t to) {
        auto g = makeNode();
        g->setRange({from, to - from});
        g->deep_ = deep_;
        out.push_back(g);
    };
    std::optional<std::int64_t> previousEnd;
    for (const auto& c : *subRanges_) {
        pf::Range r = c->range();
        if (r.length <= 0) continue;
        if (packetsOnly && c->type_ != kPacket) continue;
        if (!previousEnd) {
            if (me.location < r.location) gap(me.location, r.location);
        } else if (*previousEnd < r.location) {
            gap(*previousEnd, r.location);
        }
        previousEnd = r.end();
    }
    std::int64_t tail = previousEnd.value_or(me.location);
    if (tail < me.end()) gap(tail, me.end());
    return out;
}

QXEGRangeList QXEGRange::discontinueRanges() const { return gaps(false); }
QXEGRangeList QXEGRange::packDiscontinueRanges() const { return gaps(true); }

const QXEGRangeList& QXEGRange::discontinueCacheRanges() {
    if (!discontinueCache_) discontinueCache_ = discontinueRanges();
    return *discontinueCache_;
}

const QXEGRangeList& QXEGRange::packDiscontinueCacheRanges() {
    if (!packDiscontinueCache_) packDiscontinueCache_ = packDiscontinueRanges();
    return *packDiscontinueCache_;
}

void QXEGRange::cleanDiscontinueCacheRanges() {
    discontinueCache_.reset();
    packDiscontinueCache_.reset();
}

void QXEGRange::moveToHeadOffset(std::int64_t head, std::int64_t lengthAdd, bool containsChildren, const MoveBlock& block) {
    if (head == 0 && lengthAdd == 0) return;
    pf::Range r = range();
    pf::Range next = r;
    bool applied = false;
    if (head != 0 && (!block || block(*this, true, head))) {
        next.location = r.location - head;
        applied = true;
    }
    if (lengthAdd != 0 && (!block || block(*this, false, lengthAdd))) {
        next.length = r.length + lengthAdd;
        applied = true;
    }
    if (!applied || next == r) return;
    setRange(next);
    if (containsChildren && subRanges_)
        for (auto& c : *subRanges_) c->moveToHeadOffset(head, lengthAdd, containsChildren, block);
}

void QXEGRange::changedInRange(pf::Range r, std::int64_t change) {
    pf::Range me = range();
    if (me.end() <= r.location) return;
    if (me.location >= r.end()) {
        moveToHeadOffset(-change);
        return;
    }
    std::int64_t overlap = std::min(me.end(), r.end()) - std::max(me.location, r.location);
    me.length -= overlap;
    if (me.location >= r.location) me.location = r.location;
    setRange(me);
    if (subRanges_)
        for (auto& c : *subRanges_) c->changedInRange(r, change);
}

void QXEGRange::_changedRange(pf::Range r, std::int64_t growth, const QXEGRange* skip) {
    if (growth == 0) return;
    if (subRanges_) {
        for (auto& c : *subRanges_) {
            if (c.get() == skip) continue;
            pf::Range cr = c->range();
            if (cr.end() <= r.location) continue;
            if (cr.location < r.end()) pf::log::write("obj包括rg  不应该出现");
            else c->moveToHeadOffset(-growth);
        }
    }
    pf::Range me = range();
    me.length += growth;
    setRange(me);
    if (auto p = parent_.lock()) p->_changedRange(r, growth, this);
}

void QXEGRange::appendPacktChildRange(const QXEGRangePtr& node, std::int64_t growth) {
    if (!node) return;
    node->removeFromParent();
    node->parent_ = self();
    node->updateToDeep(deep_ + 1);
    pf::Range nr = node->range();
    _changedRange({nr.location, nr.length - growth}, growth, nullptr);
    if (!subRanges_) subRanges_.emplace();
    if (node->range().length != 0) addChildRangeNode(node, true);
    else pf::log::write("null range");
}

QXEGRangePtr QXEGRange::AddNestedPairingChildRange(pf::Range N, pf::Range O, std::int64_t movePre, std::int64_t moveSuffix,
                                                   bool ignoreNullRange) {
    QXEGRangeList working = subRanges_ ? *subRanges_ : QXEGRangeList{};
    QXEGRangeList moved;
    QXEGRangePtr remembered;
    std::size_t rememberedIndex = 0;
    std::size_t i = 0;
    while (i < working.size()) {
        QXEGRangePtr c = working[i];
        pf::Range cr = c->range();
        if (c->equalRange(O)) {
            c->setRange(N);
            pf::log::write("异常");
            subRanges_ = working;
            return c;
        }
        if (c->containRange(O)) {
            pf::log::write("异常1");
            subRanges_ = working;
            return nullptr;
        }
        if (cr.location >= O.location && cr.location < O.end() && cr.end() < O.end()) {
            moved.push_back(c);
            working.erase(working.begin() + static_cast<std::ptrdiff_t>(i));
            c->parent_.reset();
            c->moveToHeadOffset(movePre);
            continue;
        }
        if (cr.end() > O.location) {
            c->moveToHeadOffset(movePre + moveSuffix);
            pf::log::write("异常");
        } else if (!remembered) {
            remembered = c;
            rememberedIndex = i;
        } else if (remembered->range().end() > cr.end()) {
            pf::log::write("忽略");
        } else {
            remembered = c;
            rememberedIndex = i;
        }
        ++i;
    }
    std::size_t at = remembered ? rememberedIndex + 1 : 0;
    auto node = std::make_shared<QXEGRange>();
    node->setRange(N);
    node->type_ = kPack;
    node->parent_ = self();
    if (N.length == 0 && ignoreNullRange) {
        subRanges_ = working;
        return nullptr;
    }
    if (at >= working.size()) working.push_back(node);
    else working.insert(working.begin() + static_cast<std::ptrdiff_t>(at), node);
    for (auto& m : moved) {
        if (m->range().length == 0 && ignoreNullRange) continue;
        node->addChildRangeNode(m, true);
    }
    subRanges_ = working;
    return node;
}

std::string QXEGRange::rangeString(pf::Range r) {
    return "{" + std::to_string(r.location) + ", " + std::to_string(r.length) + "}";
}

std::string QXEGRange::baseDesc() const {
    std::string out = "[D" + std::to_string(deep_) + ":" + rangeString(range());
    if (subRanges_)
        for (std::size_t i = 0; i < subRanges_->size(); ++i)
            out += ",{S" + std::to_string(i) + ":" + (*subRanges_)[i]->baseDesc() + "}";
    return out + "]\n";
}

std::string QXEGRange::description() const { return "<QXEGRange>" + baseDesc(); }

std::string QXEGRange::descFromString(const std::string& text) const {
    pf::Range r = range();
    std::string piece = "(null)";
    if (r.found() && r.location >= 0 && r.end() <= pf::text::length(text)) piece = pf::text::substring(text, r.location, r.length);
    return "[{D" + std::to_string(deep_) + "R" + rangeString(r) + ":" + piece + "}]";
}

std::string QXEGRange::allDescFromString(const std::string& text) const {
    pf::Range r = range();
    std::string piece = "(null)";
    if (r.found() && r.location >= 0 && r.end() <= pf::text::length(text)) piece = pf::text::substring(text, r.location, r.length);
    std::string out = "[{D" + std::to_string(deep_) + "R" + rangeString(r) + ":" + piece + "}";
    if (subRanges_)
        for (std::size_t i = 0; i < subRanges_->size(); ++i)
            out += ",{S" + std::to_string(i) + ":" + (*subRanges_)[i]->allDescFromString(text) + "}";
    return out + "]";
}

void QXEGRange::printString(const std::optional<std::string>& text) const {
    pf::log::write((text ? allDescFromString(*text) : description()) + "\n");
}

QXEGRangePtr QXEGRange::copy() {
    auto c = makeNode();
    c->setRange(range());
    c->type_ = type_;
    if (subRanges_) {
        c->subRanges_ = *subRanges_;
        for (auto& child : *c->subRanges_) child->parent_ = c;
    }
    c->discontinueCache_ = discontinueCacheRanges();
    c->packDiscontinueCache_ = packDiscontinueCacheRanges();
    c->useInfo_ = useInfo();
    c->setDeep(deep_);
    return c;
}

void QXEGRange::encodeWithCoder(pf::Coder& coder) const {
    using namespace qxeg_range_detail;
    auto* self = const_cast<QXEGRange*>(this);
    coder.encodeString(rangeString(range()), "range");
    yw::encodeMutableArray(coder, subRanges_ ? std::optional<pf::Array>(listValue(*subRanges_)) : std::nullopt, "subRanges");
    yw::encodeMutableDictionary(coder, useInfo_, "useInfo");
    coder.encodeObject(pf::Value(deep_), "deep");
    coder.encodeObject(pf::Value(type_), "type");
    yw::encodeArray(coder, listValue(self->discontinueCacheRanges()), "discontinueCacheRanges");
    yw::encodeArray(coder, listValue(self->packDiscontinueCacheRanges()), "packDiscontinueCacheRanges");
}

pf::ObjectPtr QXEGRange::initWithCoder(pf::Coder& coder) {
    using namespace qxeg_range_detail;
    auto n = std::make_shared<QXEGRange>();
    if (auto s = coder.decodeString("range"))
        if (auto r = parseRange(*s)) n->setRange(*r);
    if (auto list = yw::decodeMutableArrayForKey(coder, "subRanges")) {
        n->subRanges_ = nodesOf(*list);
        // The weak parent links are not archived: children point back to the node again.
        for (auto& c : *n->subRanges_) c->parent_ = n;
    }
    if (auto d = yw::decodeMutableDictionaryForKey(coder, "useInfo")) n->useInfo_ = *d;
    if (coder.containsValueForKey("deep")) {
        std::int64_t d = coder.decodeInteger("deep");
        if (d >= 0) n->setDeep(d);
    }
    if (coder.containsValueForKey("type")) n->type_ = coder.decodeInteger("type");
    if (auto l = yw::decodeArrayForKey(coder, "discontinueCacheRanges")) n->discontinueCache_ = nodesOf(*l);
    if (auto l = yw::decodeArrayForKey(coder, "packDiscontinueCacheRanges")) n->packDiscontinueCache_ = nodesOf(*l);
    return n;
}

}  // namespace yw
