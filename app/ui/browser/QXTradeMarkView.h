#pragma once
// QXTradeMarkView: the band shown behind a scrolling screen's content while
// the user pulls it down, naming the host that provided the page. Its colours
// are fixed, the same in every theme. Main thread only.
#include <memory>
#include <optional>
#include <string>

#include "ui/Label.h"
#include "ui/View.h"

namespace lunvex::browser {

class QXTradeMarkView : public pf::ui::View {
public:
    explicit QXTradeMarkView(pf::Rect frame);
    // The band with its two lines.
    static std::shared_ptr<QXTradeMarkView> create(pf::Rect frame);
    std::string className() const override { return "QXTradeMarkView"; }

    // The host line ("NONE" without a host), the second line as given; hidden
    // unless enabled.
    void setHost(const std::optional<std::string>& host, const std::optional<std::string>& msg, bool enable);
    // The band is as high as the content is pulled down (0 otherwise), its top at `top`.
    void updateOffset(double offset, double top);
    void updateBackground();

    const std::shared_ptr<pf::ui::Label>& lab1() const { return lab1_; }
    const std::shared_ptr<pf::ui::Label>& lab2() const { return lab2_; }

protected:
    void layoutSubviews() override;

private:
    std::shared_ptr<pf::ui::Label> lab1_;
    std::shared_ptr<pf::ui::Label> lab2_;
};

}  // namespace lunvex::browser
