#pragma once
// The outputs of one parse: QXEOutObject is one `out` of the rules (a name
// and its groups); QXEGroupObject one group of it, with the objects its
// object definitions made directly and the results of its wraps (engine
// objects and nested groups).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/object/Object.h"
#include "foundation/value/Value.h"

namespace lunvex {

class QXEObject;

class QXEGroupObject : public pf::Object {
public:
    std::string className() const override { return "QXEGroupObject"; }

    std::vector<std::shared_ptr<QXEObject>> outObjects;
    std::int64_t deep = 0;

    // Engine objects and groups; made empty on first access.
    std::vector<pf::ObjectPtr>& wrapOutObjects();
    const std::vector<pf::ObjectPtr>& wrapOutObjects() const;
    void setWrapOutObjects(std::vector<pf::ObjectPtr> list) { wrapOutObjects_ = std::move(list); }
    pf::Dictionary& others();
    void setOthers(pf::Dictionary d) { others_ = std::move(d); }

    std::optional<std::string> groupName() const;
    void setGroupName(const std::optional<std::string>& name);
    std::optional<std::string> outName() const;
    void setOutName(const std::optional<std::string>& name);

    // An empty list leaves the wrapped list as it is (not even made).
    void addWrapOutObjects(const std::vector<pf::ObjectPtr>& list);
    bool valid() const;
    bool isSingleObj() const;
    bool isGroupObj() const;
    bool isArrayObj() const;

    // The engine objects of the wraps, nested groups flattened in place, down to maxDeep.
    std::vector<std::shared_ptr<QXEObject>> outNewsClassObjs(const std::string& className, const std::string& objName,
                                                             std::uint64_t maxDeep) const;
    // Same deep, copies of the collections; the elements are shared.
    std::shared_ptr<QXEGroupObject> copyGroup() const;

private:
    std::optional<std::vector<pf::ObjectPtr>> wrapOutObjects_;
    std::optional<pf::Dictionary> others_;
};

class QXEOutObject : public pf::Object {
public:
    std::string className() const override { return "QXEOutObject"; }

    std::optional<std::string> outName;
    // Groups, and engine objects standing directly in the list.
    std::vector<pf::ObjectPtr>& groups();
    const std::vector<pf::ObjectPtr>& groups() const;
    void setGroups(std::vector<pf::ObjectPtr> list) { groups_ = std::move(list); }

    std::vector<std::shared_ptr<QXEObject>> outNewsClassObjs(const std::string& className, const std::string& objName,
                                                             std::uint64_t maxDeep) const;
    std::shared_ptr<QXEOutObject> copyOut() const;

private:
    std::optional<std::vector<pf::ObjectPtr>> groups_;
};

}  // namespace lunvex
