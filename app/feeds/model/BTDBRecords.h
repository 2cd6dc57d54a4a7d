#pragma once
// The least of the source-tree records that the feed records use; the news
// database's full records replace these fields' owners later.
#include <memory>
#include <string>

#include "app/feeds/model/QXEValueUpdate.h"
#include "foundation/object/Object.h"

namespace lunvex {

class BTDBBase : public pf::Object {
public:
    std::string className() const override { return "BTDBBase"; }
    OptInt idx;
    OptText name;
    OptInt conf, disable, del, state;
    OptReal udate, cdate;
    OptInt orderby, ver;
    virtual bool isEqual(const pf::Object* other) const { return other == this; }
    virtual std::string description() const { return {}; }
};

class BTDBCategory : public BTDBBase {
public:
    std::string className() const override { return "BTDBCategory"; }
    OptInt gid;
    OptInt cateid;
    OptText cateval;
};

// A stored source record: equal to another when both carry the same rid
// (the same stored row), else only to itself.
class BTDBItem : public BTDBBase {
public:
    std::string className() const override { return "BTDBItem"; }
    OptInt rid;
    OptInt cateid;
    OptInt gid;
    bool isEqual(const pf::Object* other) const override {
        if (other == this) return true;
        auto* o = dynamic_cast<const BTDBItem*>(other);
        return o && rid && o->rid && *rid == *o->rid;
    }
};
using BTDBItemPtr = std::shared_ptr<BTDBItem>;

}  // namespace lunvex
