#include "app/accounts/store/model/TRNode.h"

#include <algorithm>
#include <atomic>

#include "foundation/log/Log.h"

namespace lunvex {

namespace tr_node_detail {
std::atomic<std::int64_t> g_nextNodeID{0};
}  // namespace tr_node_detail

TRNode::TRNode(Object representedObject, const TRNodePtr& parent)
    : representedObject_(std::move(representedObject)), parent_(parent), uniqueID_(tr_node_detail::g_nextNodeID++) {}

TRNodePtr TRNode::initRepresentedObject(Object representedObject, const TRNodePtr& parent) {
    return TRNodePtr(new TRNode(std::move(representedObject), parent));
}

TRNodePtr TRNode::genericRootNode() {
    auto root = initRepresentedObject(std::make_shared<TRTopLevelRepresentedObject>(), nullptr);
    root->canHaveChildNodes = true;
    return root;
}

TRNodePtr TRNode::createChildNode(Object representedObject) {
    return initRepresentedObject(std::move(representedObject), shared_from_this());
}

TRNodePtr TRNode::existingOrNewChildNodeWith(const Object& representedObject) {
    if (auto existing = childNodeRepresentingObject(representedObject)) return existing;
    return createChildNode(representedObject);
}

TRNodePtr TRNode::find(const std::function<bool(const TRNode&)>& test, bool recursively) const {
    for (const auto& child : childNodes) {
        if (!child) continue;
        if (test(*child)) return child;
        if (recursively)
            if (auto found = child->find(test, true)) return found;
    }
    return nullptr;
}

TRNodePtr TRNode::childNodeRepresentingObject(const Object& o) const {
    return find([&](const TRNode& n) { return n.representedObject_ == o; }, false);
}

TRNodePtr TRNode::descendantNodeRepresentingObject(const Object& o) const {
    return find([&](const TRNode& n) { return n.representedObject_ == o; }, true);
}

TRNodePtr TRNode::descendantNodeWhere(const std::function<bool(const TRNode&)>& test) const { return find(test, true); }

int TRNode::level() const {
    auto p = parent();
    return p ? p->level() + 1 : 0;
}

std::optional<std::size_t> TRNode::indexOfChild(const TRNode& node) const {
    for (std::size_t i = 0; i < childNodes.size(); ++i)
        if (childNodes[i] && childNodes[i]->isEqual(node)) return i;
    return std::nullopt;
}

TRNodePtr TRNode::childAtIndex(long index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= childNodes.size()) return nullptr;
    return childNodes[static_cast<std::size_t>(index)];
}

std::vector<std::size_t> TRNode::indexPath() const {
    auto p = parent();
    if (!p) return {0};
    auto at = p->indexOfChild(*this);
    if (!at) {
        pf::log::write("A Node\u2019s parent must contain it as a child.");
        return {0};
    }
    auto path = p->indexPath();
    path.push_back(*at);
    return path;
}

bool TRNode::isAncestorOf(const TRNode& node) const {
    if (&node == this) return false;
    for (auto p = node.parent(); p; p = p->parent())
        if (p.get() == this) return true;
    return false;
}

bool TRNode::hasAncestor(const std::vector<TRNodePtr>& nodes) const {
    for (const auto& n : nodes)
        if (n && n->isAncestorOf(*this)) return true;
    return false;
}

TRNodePtr TRNode::copy() const {
    auto c = TRNodePtr(new TRNode(representedObject_, parent()));
    c->uniqueID_ = uniqueID_;
    c->childNodes = childNodes;
    c->canHaveChildNodes = canHaveChildNodes;
    c->isGroupItem = isGroupItem;
    return c;
}

std::vector<std::pair<TRNodePtr, std::vector<TRNodePtr>>> TRNode::nodesOrganizedByParent(
    const std::vector<TRNodePtr>& nodes) {
    std::vector<std::pair<TRNodePtr, std::vector<TRNodePtr>>> groups;
    for (const auto& n : nodes) {
        auto p = n ? n->parent() : nullptr;
        if (!p) continue;
        auto it = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == p; });
        if (it == groups.end()) {
            groups.emplace_back(p, std::vector<TRNodePtr>{n});
        } else {
            it->second.push_back(n);
        }
    }
    return groups;
}

}  // namespace lunvex
