#include "app/ui/articles/aggregate/RBAggregateSizeFitQueue.h"

#include <algorithm>
#include <string>

#include "foundation/log/Log.h"

namespace lunvex::ui {

void RBAggregateSizeFitQueue::shown(long section) {
    queued_.erase(std::remove(queued_.begin(), queued_.end(), section), queued_.end());
}

bool RBAggregateSizeFitQueue::left(long section, bool header, long first, long last) {
    if (section < 2) return false;
    long step = 0;
    if (header) {
        // The header went while its section still spans the visible rows.
        if (first < section && section <= last) {
            pf::log::write("异常：hide section:" + std::to_string(section) + ",top section:" + std::to_string(last));
            return false;
        }
        step = first >= section ? -1 : 1;
    } else {
        if (first != section + 1 && section < last) {
            pf::log::write("异常：hide section:" + std::to_string(section) + ",top section:" + std::to_string(last));
            return false;
        }
        step = first == section + 1 ? -2 : 2;
    }
    const long beyond = section + step;
    if (beyond >= first && beyond <= last) return false;
    if (std::find(queued_.begin(), queued_.end(), section) == queued_.end()) queued_.push_back(section);
    return true;
}

std::vector<long> RBAggregateSizeFitQueue::take(long first, long last) {
    std::vector<long> out;
    for (long s : queued_)
        if (s >= 0 && (s < first || s > last)) out.push_back(s);
    queued_.clear();
    return out;
}

}  // namespace lunvex::ui
