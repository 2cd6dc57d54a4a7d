#include "app/group/MRCDRecord.h"

#include "app/group/MRCDContext.h"

namespace lunvex::group {

MRCDRecordPtr MRCDRecord::detached(const MRCDEntity& entity) {
    MRCDRecordPtr r = entity.make ? entity.make() : std::make_shared<MRCDRecord>();
    r->entity_ = &entity;
    return r;
}

pf::Value MRCDRecord::storedValue(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? pf::Value() : it->second;
}

pf::Value MRCDRecord::valueForKey(const std::string& key) const {
    const MRCDAttribute* a = entity_ ? entity_->attribute(key) : nullptr;
    if (!a) return pf::Value();
    pf::Value v = storedValue(key);
    switch (a->type) {
        case MRCDAttributeType::Boolean: return pf::Value(v.boolValue());
        case MRCDAttributeType::Integer16:
        case MRCDAttributeType::Integer64: return pf::Value(v.integerValue());
        case MRCDAttributeType::ToOne: {
            if (auto p = pendingRelations_.find(key); p != pendingRelations_.end()) return pf::Value(p->second);
            auto ctx = context_.lock();
            if (v.isNull() || !ctx) return pf::Value();
            return pf::Value(ctx->objectWithID(a->destination, v.integerValue()));
        }
        default: return v;
    }
}

bool MRCDRecord::setValueForKey(const std::string& key, const pf::Value& value) {
    const MRCDAttribute* a = entity_ ? entity_->attribute(key) : nullptr;
    if (!a) return false;
    pf::Value stored;
    if (!value.isNull()) {
        switch (a->type) {
            case MRCDAttributeType::String: stored = value.isString() ? value : pf::Value(value.description()); break;
            case MRCDAttributeType::Boolean: stored = pf::Value(value.boolValue()); break;
            case MRCDAttributeType::Integer16:
                stored = pf::Value(static_cast<std::int64_t>(static_cast<std::int16_t>(value.integerValue())));
                break;
            case MRCDAttributeType::Integer64: stored = pf::Value(value.integerValue()); break;
            case MRCDAttributeType::Double: stored = pf::Value(value.doubleValue()); break;
            case MRCDAttributeType::Date:
                stored = value.isDate() ? value : pf::Value(pf::Date{value.doubleValue()});
                break;
            case MRCDAttributeType::ToOne: {
                auto other = value.asObjectOf<MRCDRecord>();
                if (!other || !other->entity_ || other->entity_->name != a->destination) return false;
                pendingRelations_.erase(key);
                if (other->objectID_ == 0) pendingRelations_[key] = other;
                else stored = pf::Value(other->objectID_);
                break;
            }
        }
    } else {
        pendingRelations_.erase(key);
    }
    willChangeValueForKey(key);
    if (stored.isNull()) values_.erase(key);
    else values_[key] = stored;
    didChangeValueForKey(key);
    if (auto ctx = context_.lock())
        ctx->markUpdated(std::static_pointer_cast<MRCDRecord>(shared_from_this()));
    return true;
}

}  // namespace lunvex::group
