#include "YWKit/Network/Category/NSProgress+exspeed.h"

#include "YWKit/QXUtils/QXSystem.h"

namespace yw {

double currentSpeed(const Progress& progress) {
    pf::Value v = progress.userInfoObject(kProgressThroughputKey);
    if (!v.isNumber()) return 0;
    double speed = v.doubleValue();
    return speed > 0 ? speed : 0;
}

std::string currentSpeedStr(const Progress& progress) {
    double speed = currentSpeed(progress);
    if (!(speed > 0)) return "0B/s";
    return QXSystem::bytesToAvaiUnit(static_cast<std::uint64_t>(speed)) + "/s";
}

}  // namespace yw
