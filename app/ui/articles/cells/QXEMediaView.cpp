#include "app/ui/articles/cells/QXEMediaView.h"

namespace lunvex::ui {

void QXEMediaView::updateIndex(long index, const std::string& url, bool video, bool imageShow) {
    bindIndex_ = index;
    bindURL_ = url;
    video_ = video;
    (void)imageShow;
}

}  // namespace lunvex::ui
