#include "app/feeds/model/QXEItConfigStyles.h"

#include "YWKit/Category/NS_Category/NSDictionaryExtensions.h"

namespace lunvex {

QXEItConfigStylesPtr QXEItConfigStyles::initWithStyleDictionary(const pf::Dictionary& d) {
    auto s = std::make_shared<QXEItConfigStyles>();
    s->updateDictionary(d);
    return s;
}

void QXEItConfigStyles::updateDictionary(const pf::Dictionary& d) {
    if (d.empty()) return;
    enableBurnAfterReading = yw::boolValueForKey(d, "ebar", enableBurnAfterReading);
    enableSpotlight = yw::boolValueForKey(d, "esl", enableSpotlight);
    setReadedOnScroll = yw::boolValueForKey(d, "sros", setReadedOnScroll);
}

pf::Dictionary QXEItConfigStyles::dict() const {
    return pf::Dictionary{{"ebar", pf::Value(enableBurnAfterReading)},
                          {"esl", pf::Value(enableSpotlight)},
                          {"sros", pf::Value(setReadedOnScroll)}};
}

QXEItConfigStylesPtr QXEItConfigStyles::copy() const {
    auto s = std::make_shared<QXEItConfigStyles>();
    s->updateDictionary(dict());
    return s;
}

}  // namespace lunvex
