#pragma once
// QXEItConfigStyles: a source's configuration switches, stored as a small
// short-key dictionary inside its style dictionary.
#include <memory>

#include "foundation/object/Object.h"

namespace lunvex {

class QXEItConfigStyles : public pf::Object {
public:
    std::string className() const override { return "QXEItConfigStyles"; }
    QXEItConfigStyles() { InitCommon(); }
    static std::shared_ptr<QXEItConfigStyles> initWithStyleDictionary(const pf::Dictionary& d);
    void updateDictionary(const pf::Dictionary& d);
    pf::Dictionary dict() const;
    std::shared_ptr<QXEItConfigStyles> copy() const;

    bool enableBurnAfterReading = true;
    bool enableSpotlight = true;
    bool setReadedOnScroll = false;

private:
    void InitCommon() {
        enableBurnAfterReading = true;
        enableSpotlight = true;
    }
};
using QXEItConfigStylesPtr = std::shared_ptr<QXEItConfigStyles>;

}  // namespace lunvex
