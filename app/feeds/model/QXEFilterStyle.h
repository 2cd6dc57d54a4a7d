#pragma once
// QXEFilterStyle: the filter set of a source or aggregate, kept under
// "fl_object" in its style dictionary: three switches and the ordered list of
// its groups. The groups keep their stored dictionaries as they are; reading
// their conditions and turning them into article conditions belongs to the
// filter model of the source manager.
#include <memory>
#include <string>
#include <vector>

#include "app/feeds/model/QXEValueUpdate.h"
#include "foundation/object/Object.h"

namespace lunvex {

class QXEFilterStyle;
using QXEFilterStylePtr = std::shared_ptr<QXEFilterStyle>;

class QXEFilterStyle : public pf::Object {
public:
    std::string className() const override { return "QXEFilterStyle"; }
    static QXEFilterStylePtr make() { return std::make_shared<QXEFilterStyle>(); }
    static QXEFilterStylePtr initWithStyleDictionary(const pf::Dictionary& d);
    // Empties the group list, then reads "e", "ar", "de" (current values as
    // defaults) and the groups of "dfw"; without "dfw", a non-empty "df" of an
    // older set becomes one group named "group".
    void updateDictionary(const pf::Dictionary& d);
    // "e", "ar", "de" and "dfw".
    pf::Dictionary dict() const;
    QXEFilterStylePtr copy() const;
    // The MD5 text of the JSON of dict.
    std::string hashString() const;
    void beginCacheHash();
    // True when no digest was taken or the set changed since (the new digest
    // is kept then).
    bool endHashChanged();

    bool enable = false;               // "e"
    bool autoReset = true;             // "ar"
    bool dbLoadMFilterEnable = false;  // "de"
    // The group dictionaries of "dfw", in group order.
    std::vector<pf::Dictionary> dbLoadMFilterWrap;

private:
    OptText cacheHash_;
};

}  // namespace lunvex
