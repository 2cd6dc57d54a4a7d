#pragma once
// TRNode: a node of an account outline tree. Each node represents one object
// (held strongly), points to its parent weakly, owns the children listed in
// childNodes and carries a process-wide unique number that equality and
// hashing use (a copy keeps it). Used from the main thread.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace lunvex {

class TRNode;
using TRNodePtr = std::shared_ptr<TRNode>;

// What the root of an account outline represents; only its identity counts.
struct TRTopLevelRepresentedObject {};

class TRNode : public std::enable_shared_from_this<TRNode> {
public:
    using Object = std::shared_ptr<void>;
    // The new node is not added to the parent's children.
    static TRNodePtr initRepresentedObject(Object representedObject, const TRNodePtr& parent);
    static TRNodePtr genericRootNode();
    TRNodePtr createChildNode(Object representedObject);
    TRNodePtr existingOrNewChildNodeWith(const Object& representedObject);
    // Identity of the represented object, direct children only / whole subtree.
    TRNodePtr childNodeRepresentingObject(const Object& representedObject) const;
    TRNodePtr descendantNodeRepresentingObject(const Object& representedObject) const;
    TRNodePtr descendantNodeWhere(const std::function<bool(const TRNode&)>& test) const;

    bool isRoot() const { return parent_.expired(); }
    int level() const;
    std::size_t numberOfChildNodes() const { return childNodes.size(); }
    bool isLeaf() const { return childNodes.empty(); }
    std::optional<std::size_t> indexOfChild(const TRNode& node) const;
    TRNodePtr childAtIndex(long index) const;
    // [0] for a root; a node its parent does not list answers [0] (and logs).
    std::vector<std::size_t> indexPath() const;
    bool isAncestorOf(const TRNode& node) const;
    bool hasAncestor(const std::vector<TRNodePtr>& nodes) const;
    TRNodePtr copy() const;
    bool isEqual(const TRNode& other) const { return this == &other || uniqueID_ == other.uniqueID_; }
    std::int64_t uniqueID() const { return uniqueID_; }
    TRNodePtr parent() const { return parent_.lock(); }
    const Object& representedObject() const { return representedObject_; }

    // Parent to the given nodes that are its children, in the order given.
    static std::vector<std::pair<TRNodePtr, std::vector<TRNodePtr>>> nodesOrganizedByParent(
        const std::vector<TRNodePtr>& nodes);

    std::vector<TRNodePtr> childNodes;
    bool canHaveChildNodes = false;
    bool isGroupItem = false;

private:
    TRNode(Object representedObject, const TRNodePtr& parent);
    TRNodePtr find(const std::function<bool(const TRNode&)>& test, bool recursively) const;
    Object representedObject_;
    std::weak_ptr<TRNode> parent_;
    std::int64_t uniqueID_;
};

}  // namespace lunvex
