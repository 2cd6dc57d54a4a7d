#pragma once
// QXEMediaView: the picture view of a news row: a corner image view that
// remembers the address and index it was bound to, so galleries and menus
// can ask which picture a press hit. Video playback is not offered here:
// starting and stopping animation only resumes or pauses nothing. Main
// thread only.
#include <string>

#include "app/ui/images/QXCornerImageView.h"

namespace lunvex::ui {

class QXEMediaView : public QXCornerImageView {
public:
    using QXCornerImageView::QXCornerImageView;
    std::string className() const override { return "QXEMediaView"; }

    const std::string& bindURL() const { return bindURL_; }
    long bindIndex() const { return bindIndex_; }
    void setBindIndex(long index) { bindIndex_ = index; }
    // Binds the view to a picture; video and show flags are kept for the host.
    void updateIndex(long index, const std::string& url, bool video, bool imageShow);
    bool isVideo() const { return video_; }
    void startAnimating() { animating_ = true; }
    void stopAnimating() { animating_ = false; }
    bool isAnimating() const { return animating_; }

private:
    std::string bindURL_;
    long bindIndex_ = 0;
    bool video_ = false;
    bool animating_ = false;
};

}  // namespace lunvex::ui
