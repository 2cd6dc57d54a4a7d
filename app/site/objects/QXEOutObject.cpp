#include "app/site/objects/QXEOutObject.h"

#include "app/site/objects/QXEObject.h"
#include "foundation/log/Log.h"

namespace lunvex {

namespace {
namespace qxe_out_object_detail {
const std::vector<pf::ObjectPtr> kNoObjects;

void logInvalid(const pf::ObjectPtr& element) {
    pf::log::write("解释器-输出无效数据!:" + (element ? element->className() : std::string("(null)")));
}

// Objects are taken as they stand; groups answer for their own depth.
void appendObjects(const std::vector<pf::ObjectPtr>& elements, const std::string& className,
                   const std::string& objName, std::uint64_t maxDeep, std::vector<std::shared_ptr<QXEObject>>& out) {
    for (const auto& e : elements) {
        if (auto g = std::dynamic_pointer_cast<QXEGroupObject>(e)) {
            auto sub = g->outNewsClassObjs(className, objName, maxDeep);
            out.insert(out.end(), sub.begin(), sub.end());
        } else if (auto o = std::dynamic_pointer_cast<QXEObject>(e)) {
            out.push_back(o);
        } else {
            logInvalid(e);
        }
    }
}
}  // namespace qxe_out_object_detail
}  // namespace

std::vector<pf::ObjectPtr>& QXEGroupObject::wrapOutObjects() {
    if (!wrapOutObjects_) wrapOutObjects_.emplace();
    return *wrapOutObjects_;
}

const std::vector<pf::ObjectPtr>& QXEGroupObject::wrapOutObjects() const {
    return wrapOutObjects_ ? *wrapOutObjects_ : qxe_out_object_detail::kNoObjects;
}

pf::Dictionary& QXEGroupObject::others() {
    if (!others_) others_.emplace();
    return *others_;
}

std::optional<std::string> QXEGroupObject::groupName() const {
    if (!others_) return std::nullopt;
    auto v = others_->get("groupName");
    return v.isString() ? std::optional<std::string>(v.asString()) : std::nullopt;
}

void QXEGroupObject::setGroupName(const std::optional<std::string>& name) {
    if (name) others().set("groupName", pf::Value(*name));
    else if (others_) others_->remove("groupName");
}

std::optional<std::string> QXEGroupObject::outName() const {
    if (!others_) return std::nullopt;
    auto v = others_->get("outName");
    return v.isString() ? std::optional<std::string>(v.asString()) : std::nullopt;
}

void QXEGroupObject::setOutName(const std::optional<std::string>& name) {
    if (name) others().set("outName", pf::Value(*name));
    else if (others_) others_->remove("outName");
}

void QXEGroupObject::addWrapOutObjects(const std::vector<pf::ObjectPtr>& list) {
    if (list.empty()) return;
    auto& w = wrapOutObjects();
    w.insert(w.end(), list.begin(), list.end());
}

bool QXEGroupObject::valid() const { return !outObjects.empty() || !wrapOutObjects().empty(); }
bool QXEGroupObject::isSingleObj() const { return !outObjects.empty() && wrapOutObjects().empty(); }
bool QXEGroupObject::isGroupObj() const { return !outObjects.empty() && !wrapOutObjects().empty(); }
bool QXEGroupObject::isArrayObj() const { return outObjects.empty() && !wrapOutObjects().empty(); }

std::vector<std::shared_ptr<QXEObject>> QXEGroupObject::outNewsClassObjs(const std::string& className, const std::string& objName,
                                                                         std::uint64_t maxDeep) const {
    std::vector<std::shared_ptr<QXEObject>> out;
    if (deep < 0 || static_cast<std::uint64_t>(deep) > maxDeep) return out;
    qxe_out_object_detail::appendObjects(wrapOutObjects(), className, objName, maxDeep, out);
    return out;
}

std::shared_ptr<QXEGroupObject> QXEGroupObject::copyGroup() const {
    auto c = std::make_shared<QXEGroupObject>();
    c->deep = deep;
    c->outObjects = outObjects;
    c->wrapOutObjects_ = wrapOutObjects_;
    c->others_ = others_;
    return c;
}

std::vector<pf::ObjectPtr>& QXEOutObject::groups() {
    if (!groups_) groups_.emplace();
    return *groups_;
}

const std::vector<pf::ObjectPtr>& QXEOutObject::groups() const { return groups_ ? *groups_ : qxe_out_object_detail::kNoObjects; }

std::vector<std::shared_ptr<QXEObject>> QXEOutObject::outNewsClassObjs(const std::string& className, const std::string& objName,
                                                                       std::uint64_t maxDeep) const {
    std::vector<std::shared_ptr<QXEObject>> out;
    qxe_out_object_detail::appendObjects(groups(), className, objName, maxDeep, out);
    return out;
}

std::shared_ptr<QXEOutObject> QXEOutObject::copyOut() const {
    auto c = std::make_shared<QXEOutObject>();
    c->outName = outName;
    c->groups_ = groups_;
    return c;
}

}  // namespace lunvex
