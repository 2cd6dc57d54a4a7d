#pragma once
// QXEObjectView: the content of every news-style list row: a title, an
// optional description, up to three images (a side thumbnail, a large image
// or a row of three), up to three short bottom labels and a favourite mark.
// Every subview sits at a frame that QXEObjectLayout computes for the item,
// the view's width and the list's hide options; the class-level row height
// comes from the same computation, cached in the item. Images load through
// the shared image loader and are dropped when the row is recycled
// (releaseImages). Main thread only; blocks handed out hold the view weakly.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/articles/cells/QXEMediaView.h"
#include "app/ui/articles/cells/QXEObjectViewGeometry.h"
#include "foundation/value/Dictionary.h"
#include "graphics/Font.h"
#include "ui/Controls.h"
#include "ui/Label.h"
#include "ui/View.h"

namespace lunvex {
class QXEModelProtocol;
}

namespace lunvex::ui {

class QXEObjectView;
using QXEObjectViewPtr = std::shared_ptr<QXEObjectView>;
using QXEModelItemPtr = std::shared_ptr<QXEModelProtocol>;

class QXEObjectView : public pf::ui::View {
public:
    static QXEObjectViewPtr make(pf::Rect frame = {});
    explicit QXEObjectView(pf::Rect frame = {});
    std::string className() const override { return "QXEObjectView"; }

    // ---- class-level metrics (no view needed)
    static pf::graphics::Font titleFont();
    static pf::graphics::Font descFont();
    static pf::graphics::Font bottomFont();
    static pf::Size CELLImgCount(long count, float spacingMin, float imgWidth, float imgHeight, float maxWidth, float wh);
    static pf::Size CELLImgSizeForMaxWidth(double maxWidth, bool heightModal);
    static double LabelHeight(const std::string& text, const pf::graphics::Font& font, double width);
    static bool NoTextAutoMaxImage() { return true; }
    // The cache key of a width and option set ("_NI_ND_NS_375").
    static std::string cacheKey(bool noImage, bool noDesc, bool noSubDesc, double width);
    static double CellHeightFor(const QXEModelItemPtr& item, double width);
    static double CellHeightFor(const QXEModelItemPtr& item, bool noImage, bool noDesc, bool noSubDesc, double width);

    // ---- the shown item and the list's options
    const QXEModelItemPtr& item() const { return item_; }
    void setItem(const QXEModelItemPtr& item);
    bool updateUI();
    bool noImageModel() const { return noImageModel_; }
    void setNoImageModel(bool on);
    bool noDescModel() const { return noDescModel_; }
    void setNoDescModel(bool on) { noDescModel_ = on; }
    bool noSubDescModel() const { return noSubDescModel_; }
    void setNoSubDescModel(bool on) { noSubDescModel_ = on; }
    bool enableFavorButton() const { return enableFavorButton_; }
    void setEnableFavorButton(bool on) { enableFavorButton_ = on; }
    bool enableCSStyle() const { return enableCSStyle_; }
    void setEnableCSStyle(bool on) { enableCSStyle_ = on; }

    // ---- display
    void willDisplay();
    void endDisplay();
    void startAnimating();
    void stopAnimating();
    bool resetCacheImage();
    void reloadImages();
    // Cancels the image loads and drops the shown images (a recycled row).
    void releaseImages();
    long showedImageCount() const;
    std::vector<pf::graphics::Image> showedImages() const;
    // Redraws the favourite mark and the title colour after a flag change.
    void refreshFlags();

    // ---- binding
    static const pf::Array& bind_maps();
    const std::optional<pf::Dictionary>& bind_values() const { return bindValues_; }
    void bind_value_update(const pf::Dictionary& values);

    // ---- presses: the image view under a point of this view, and the callback
    // that hosts install (true consumes the press).
    std::shared_ptr<QXEMediaView> imageViewAt(pf::Point point) const;
    bool pressAt(pf::Point point);
    std::function<bool(QXEObjectView&, QXEMediaView&)> pressImageViewCallback;
    std::function<pf::ui::ViewPtr(QXEObjectView&)> betoViewBlock;

    // ---- parts
    const pf::ui::ViewPtr& contentBGView() const { return contentBGView_; }
    const std::shared_ptr<pf::ui::Label>& topTitle() const { return topTitle_; }
    const std::shared_ptr<pf::ui::Label>& detailLabel() const { return detailLabel_; }
    const std::shared_ptr<QXEMediaView>& leftImageView() const { return images_[0]; }
    const std::shared_ptr<QXEMediaView>& middleImageView() const { return images_[1]; }
    const std::shared_ptr<QXEMediaView>& rightImageView() const { return images_[2]; }
    const std::shared_ptr<pf::ui::Label>& bottomLeftLabel() const { return labels_[0]; }
    const std::shared_ptr<pf::ui::Label>& bottomMiddleLabel() const { return labels_[1]; }
    const std::shared_ptr<pf::ui::Label>& bottomRightLabel() const { return labels_[2]; }
    const std::shared_ptr<pf::ui::ImageView>& favorMarkImageView() const { return favorMark_; }

    // ---- state
    std::int8_t layoutYException() const { return layoutYException_; }
    pf::Size lastUpdateSize() const { return lastUpdateSize_; }
    long resetCacheImageCount() const { return resetCacheImageCount_; }
    // The geometry of the last pass.
    const QXEObjectGeometry& geometry() const { return geometry_; }
    long layoutPassCount() const { return passes_; }

    void layoutSubviews() override;
    void didMoveToWindow() override;

private:
    void initCommon();
    void _updateUIIfneed();
    void _up_favor_button();
    void _up_ui_style();
    void loadImages(const QXEObjectGeometry& g);
    static void setLabelValue(pf::ui::Label& label, const std::string& text);

    QXEModelItemPtr item_;
    bool noImageModel_ = false;
    bool noDescModel_ = false;
    bool noSubDescModel_ = false;
    bool enableFavorButton_ = false;
    bool enableCSStyle_ = false;
    std::int8_t layoutYException_ = 0;
    pf::Size lastUpdateSize_;
    long resetCacheImageCount_ = 0;
    long passes_ = 0;
    std::optional<pf::Dictionary> bindValues_;
    QXEObjectGeometry geometry_;

    pf::ui::ViewPtr contentBGView_;
    std::shared_ptr<pf::ui::Label> topTitle_;
    std::shared_ptr<pf::ui::Label> detailLabel_;
    std::array<std::shared_ptr<QXEMediaView>, 3> images_;
    std::array<std::shared_ptr<pf::ui::Label>, 3> labels_;
    std::shared_ptr<pf::ui::ImageView> favorMark_;
};

}  // namespace lunvex::ui
