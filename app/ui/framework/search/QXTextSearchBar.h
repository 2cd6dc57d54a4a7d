#pragma once
// QXTextSearchBar: a one-line text field dressed as a search bar (the
// find-in-page bar): a search icon on the left and, on the right, a small
// label (a match count such as "3/12") shown while not editing; while
// editing, or with no label text, the clear button takes its place.
// Main thread only.
#include <memory>
#include <string>

#include "foundation/geometry/Geometry.h"
#include "ui/Controls.h"
#include "ui/Label.h"

namespace lunvex::ui {

enum class QXFieldViewMode { Never, WhileEditing, UnlessEditing, Always };

class QXTextSearchBar : public pf::ui::TextField {
public:
    static std::shared_ptr<QXTextSearchBar> create(pf::Rect frame);
    explicit QXTextSearchBar(pf::Rect frame) : pf::ui::TextField(frame) {}
    std::string className() const override { return "QXTextSearchBar"; }

    // Runs once: a second call adds nothing.
    void initCommon();
    void awakeFromNib() { initCommon(); }
    std::shared_ptr<pf::ui::ImageView> ll;
    std::shared_ptr<pf::ui::Label> rr;
    QXFieldViewMode clearButtonMode = QXFieldViewMode::WhileEditing;
    QXFieldViewMode rightViewMode = QXFieldViewMode::Never;
    QXFieldViewMode leftViewMode = QXFieldViewMode::Never;
    bool autocorrection = true;

    void updateRightViewText(const std::string& text);
    void updateRightPlaceholder();
    const std::shared_ptr<pf::ui::Label>& rightPlaceholderLable() const { return rr; }
    bool isEditing() const { return isFirstResponder(); }
    void showKeyBoard() {
        if (canBecomeFirstResponder()) becomeFirstResponder();
    }
    bool isShowKeyBoard() const { return isFirstResponder(); }
    bool hideKeyBoard();

    // The rectangles of the parts for a field of these bounds (the base's
    // rectangle for the same bounds, then our offsets).
    static pf::Rect leftViewRect(pf::Rect bounds, pf::Size left);
    static pf::Rect rightViewRect(pf::Rect bounds, pf::Size right);
    static pf::Rect editingRect(pf::Rect textRect);
    static pf::Rect textRect(pf::Rect base);
};

}  // namespace lunvex::ui
