// ctest-labels: unit
#include "app/ui/articles/cells/QXEObjectView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "ArticleCellsTestSupport.h"
#include "TestSupport.h"
#include "ui/Application.h"
#include "ui/test/UITest.h"

using namespace lunvex;
using namespace lunvex::ui;
using namespace lunvex::ui::article_cells_test;

namespace {
namespace object_view_test_detail {

double bottomOf(const pf::Rect& r) { return r.origin.y + r.size.height; }

// The lowest shown part of a laid-out view, in its content area.
double laidOutBottom(const QXEObjectView& view) {
    double bottom = 0;
    for (const auto& sub : view.contentBGView()->subviews())
        if (!sub->isHidden() && sub != view.favorMarkImageView()) bottom = std::max(bottom, bottomOf(sub->frame()));
    return bottom;
}

// A small deterministic generator for varied items.
struct Dice {
    unsigned state;
    unsigned next(unsigned n) {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % n;
    }
};

std::shared_ptr<FakeArticle> variedArticle(Dice& dice) {
    static const char* titles[] = {
        "",
        "Short",
        "A title of middling length about feeds",
        "A rather long title that wraps onto a second line and then keeps going onto a third line at narrow widths",
        "长标题：一篇关于订阅源与阅读器的文章，它的标题很长很长，足以换行两次以上",
    };
    static const char* descs[] = {
        "",
        "One line.",
        "A description long enough to take two lines in most rows, telling what the article is about and more.",
        ("A very long description. A very long description. A very long description. A very long description. "
         "A very long description. A very long description."),
    };
    static const char* labels[] = {"", "x", "Feed name", "3 hours ago", "Author", "回复 3 访问 10"};
    auto a = FakeArticle::make();
    const std::int64_t types[] = {0, 1, 2, 3, 4, 5, 9};
    a->type = types[dice.next(7)];
    a->title = titles[dice.next(5)];
    a->desc = descs[dice.next(4)];
    for (auto& l : a->labels) l = labels[dice.next(6)];
    const unsigned images = dice.next(4);
    for (unsigned i = 0; i < images; ++i) a->urls[i] = "https://img.example/" + std::to_string(dice.next(1000)) + ".png";
    a->photo = dice.next(5) == 0;
    a->favoredFlag = dice.next(3) == 0;
    return a;
}

}  // namespace object_view_test_detail
}  // namespace

using namespace object_view_test_detail;

class QXEObjectViewLayout : public ::testing::Test {
protected:
    void SetUp() override {
        home = lunvex::test::makeTempDir("object-view");
        setenv("LUNVEX_HOME", home.c_str(), 1);
        pf::ui::test::startHeadless();
    }
    void TearDown() override { pf::ui::Application::shared().resetForTesting(); }
    std::filesystem::path home;
};

TEST_F(QXEObjectViewLayout, RowHeightsEqualTheLaidOutBottomForVariedItems) {
    HostWindow host;
    Dice dice{20261217};
    const double widths[] = {296, 320, 344, 375, 414, 600, 768};
    for (int n = 0; n < 200; ++n) {
        auto item = variedArticle(dice);
        const double width = widths[dice.next(7)];
        const QXEObjectOptions options{dice.next(6) == 0, dice.next(6) == 0, dice.next(6) == 0};
        const double height = QXEObjectView::CellHeightFor(item, options.noImage, options.noDesc, options.noSubDesc, width);
        SCOPED_TRACE("item " + std::to_string(n) + " type " + std::to_string(item->type) + " width " +
                     std::to_string(width) + " title '" + item->title + "'");
        auto view = QXEObjectView::make(pf::makeRect(0, 0, width, height));
        host.root->view()->addSubview(view);
        view->setNoImageModel(options.noImage);
        view->setNoDescModel(options.noDesc);
        view->setNoSubDescModel(options.noSubDesc);
        view->setItem(item);
        const auto& g = view->geometry();
        EXPECT_EQ(g.content.size.height + 32, height);
        EXPECT_EQ(laidOutBottom(*view) + g.bottomInset + 32, height);
        EXPECT_EQ(view->layoutYException(), 0);
        for (const auto& label : {view->bottomLeftLabel(), view->bottomMiddleLabel(), view->bottomRightLabel()})
            if (!label->isHidden()) {
                EXPECT_LE(bottomOf(label->frame()), g.content.size.height);
            }
        view->removeFromSuperview();
    }
}

TEST_F(QXEObjectViewLayout, ContentWidthsGiveTheGridSizesOfTheirRows) {
    struct Case {
        double contentWidth;
        pf::Size side, tall;
    };
    const Case cases[] = {{296, {97, 63}, {72, 96}}, {351, {115, 75}, {86, 114}}, {390, {124, 80}, {96, 128}},
                          {744, {124, 80}, {124, 165}}};
    HostWindow host;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.contentWidth);
        EXPECT_EQ(QXEObjectView::CELLImgSizeForMaxWidth(c.contentWidth, false), c.side);
        EXPECT_EQ(QXEObjectView::CELLImgSizeForMaxWidth(c.contentWidth, true), c.tall);
        // The laid-out side image of a row whose content area has that width.
        for (auto [type, size] : {std::pair{std::int64_t(0), c.side}, {std::int64_t(2), c.tall}}) {
            auto item = FakeArticle::make();
            item->type = type;
            item->title = "Grid";
            item->urls[0] = "https://img.example/a.png";
            const double width = c.contentWidth + 24;
            auto view = QXEObjectView::make(pf::makeRect(0, 0, width, QXEObjectView::CellHeightFor(item, width)));
            host.root->view()->addSubview(view);
            view->setItem(item);
            EXPECT_FALSE(view->rightImageView()->isHidden());
            EXPECT_EQ(view->rightImageView()->frame().size, size);
            view->removeFromSuperview();
        }
    }
}

TEST_F(QXEObjectViewLayout, ArrangementsPlaceTitleImageAndLabelsAsTheirRulesSay) {
    HostWindow host;
    auto laidOut = [&](const std::shared_ptr<FakeArticle>& item, double width) {
        auto view = QXEObjectView::make(pf::makeRect(0, 0, width, QXEObjectView::CellHeightFor(item, width)));
        host.root->view()->addSubview(view);
        view->setItem(item);
        return view;
    };
    const double cw = 375 - 24;

    // No title and no description: the image takes the full width, 8 down.
    auto bare = FakeArticle::make();
    bare->urls[0] = "https://img.example/bare.png";
    bare->labels = {"Feed name", "", ""};
    auto v = laidOut(bare, 375);
    EXPECT_EQ(v->rightImageView()->frame(), pf::makeRect(1, 8, cw - 2, std::ceil(cw * 0.5)));
    EXPECT_EQ(v->bottomLeftLabel()->frame().origin.y, bottomOf(v->rightImageView()->frame()) + 8);

    // Type 3: the title across at 8, the image under it, the labels under that.
    auto large = FakeArticle::make();
    large->type = 3;
    large->title = "Large picture";
    large->urls[0] = "https://img.example/large.png";
    large->labels = {"Feed name", "Author", ""};
    v = laidOut(large, 375);
    EXPECT_EQ(v->topTitle()->frame().origin.y, 8);
    EXPECT_EQ(v->topTitle()->frame().size.width, cw);
    EXPECT_EQ(v->rightImageView()->frame().origin.y, bottomOf(v->topTitle()->frame()) + 8);
    EXPECT_EQ(v->bottomLeftLabel()->frame().origin.y, bottomOf(v->rightImageView()->frame()) + 8);

    // One label beside a side image at 375, under it at 320.
    auto side = FakeArticle::make();
    side->title = "Side image";
    side->urls[0] = "https://img.example/side.png";
    side->labels = {"Feed name", "", ""};
    v = laidOut(side, 375);
    const auto image = v->rightImageView()->frame();
    const double titleWidth = cw - image.size.width - 8;
    EXPECT_EQ(v->bottomLeftLabel()->frame().size.width, std::ceil(titleWidth * 0.5));
    EXPECT_LT(v->bottomLeftLabel()->frame().origin.y, bottomOf(image));
    side->cacheLayouts() = {};
    v = laidOut(side, 320);
    EXPECT_EQ(v->bottomLeftLabel()->frame().origin.y, bottomOf(v->rightImageView()->frame()) + 8);
    EXPECT_EQ(v->bottomLeftLabel()->frame().size.width, 320 - 24);

    // Three labels go under the image, a third each: left, right-aligned, centred.
    auto three = FakeArticle::make();
    three->title = "Three labels";
    three->urls[0] = "https://img.example/three.png";
    three->labels = {"Feed name", "Author", "3 hours ago"};
    v = laidOut(three, 375);
    const double third = std::ceil(cw / 3);
    EXPECT_EQ(v->bottomLeftLabel()->frame(), pf::makeRect(0, bottomOf(v->rightImageView()->frame()) + 8, third, 21));
    EXPECT_EQ(v->bottomMiddleLabel()->frame().origin.x, third);
    EXPECT_EQ(v->bottomRightLabel()->frame().origin.x, 2 * third);
    EXPECT_EQ(v->bottomMiddleLabel()->textAlignment(), pf::ui::TextAlignment::Right);
    EXPECT_EQ(v->bottomRightLabel()->textAlignment(), pf::ui::TextAlignment::Center);

    // A row of three pictures, curved outside corners, indexes 0 and 2 at the ends.
    auto photo = FakeArticle::make();
    photo->photo = true;
    photo->title = "Pictures";
    v = laidOut(photo, 375);
    for (const auto& i : {v->leftImageView(), v->middleImageView(), v->rightImageView()}) EXPECT_FALSE(i->isHidden());
    EXPECT_EQ(v->leftImageView()->roundingCorners(), 5u);
    EXPECT_EQ(v->rightImageView()->roundingCorners(), 10u);
    EXPECT_TRUE(v->middleImageView()->disableCorner());
    EXPECT_EQ(v->leftImageView()->bindIndex(), 0);
    EXPECT_EQ(v->rightImageView()->bindIndex(), 2);

    // Without images the text arrangement holds whatever the item has.
    auto hidden = FakeArticle::make();
    hidden->title = "No images";
    hidden->urls[0] = "https://img.example/no.png";
    auto noImages = QXEObjectView::make(pf::makeRect(0, 0, 375, QXEObjectView::CellHeightFor(hidden, true, false, false, 375)));
    host.root->view()->addSubview(noImages);
    noImages->setNoImageModel(true);
    noImages->setItem(hidden);
    EXPECT_EQ(noImages->geometry().arrangement, QXEObjectArrangement::Text);
    EXPECT_EQ(noImages->showedImageCount(), 0);
}

TEST_F(QXEObjectViewLayout, BottomLabelsDropDuplicatesAndStrayCharacters) {
    struct Case {
        const char* name;
        std::array<std::string, 3> labels;
        std::array<bool, 3> shown;
        bool noSubDesc;
    };
    const Case cases[] = {
        {"one character hides, two show", {"x", "ab", ""}, {false, true, false}, false},
        {"middle equal to left", {"Feed", "Feed", "Other"}, {true, false, true}, false},
        {"right equal to middle", {"Feed", "Author", "Author"}, {true, true, false}, false},
        {"right equal to left", {"Feed", "Author", "Feed"}, {true, true, false}, false},
        {"no bottom labels", {"Feed", "Author", "Date"}, {false, false, false}, true},
    };
    HostWindow host;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto item = FakeArticle::make();
        item->title = "Labels";
        item->labels = c.labels;
        auto view = QXEObjectView::make(pf::makeRect(0, 0, 375, 200));
        host.root->view()->addSubview(view);
        view->setNoSubDescModel(c.noSubDesc);
        view->setItem(item);
        const std::array<bool, 3> shown{!view->bottomLeftLabel()->isHidden(), !view->bottomMiddleLabel()->isHidden(),
                                        !view->bottomRightLabel()->isHidden()};
        EXPECT_EQ(shown, c.shown);
    }
    // Left and right without a middle: the right one takes the second half, centred.
    auto item = FakeArticle::make();
    item->title = "Two";
    item->labels = {"Feed", "", "Date"};
    auto view = QXEObjectView::make(pf::makeRect(0, 0, 375, 200));
    host.root->view()->addSubview(view);
    view->setItem(item);
    EXPECT_EQ(view->bottomRightLabel()->frame().origin.x, std::ceil((375 - 24) * 0.5));
    EXPECT_EQ(view->bottomRightLabel()->textAlignment(), pf::ui::TextAlignment::Center);
    // A binder's values replace the item's, a missing key hides its label.
    view->bind_value_update(pf::Dictionary{{"cell.bottomLeftLabel", std::string("Bound")}});
    EXPECT_EQ(view->bottomLeftLabel()->text(), "Bound");
    EXPECT_TRUE(view->bottomRightLabel()->isHidden());
}

TEST_F(QXEObjectViewLayout, PassesRunForANewItemOrSizeAndWaitForAWindow) {
    HostWindow host;
    auto item = FakeArticle::make();
    item->title = "Once";
    item->favoredFlag = true;
    auto view = QXEObjectView::make(pf::makeRect(0, 0, 375, 100));
    view->setEnableFavorButton(true);
    view->setItem(item);
    EXPECT_EQ(view->layoutPassCount(), 0) << "no pass without a window";
    host.root->view()->addSubview(view);
    view->layoutIfNeeded();
    EXPECT_EQ(view->layoutPassCount(), 1);
    view->setItem(item);
    view->layoutSubviews();
    EXPECT_EQ(view->layoutPassCount(), 1) << "the same item at the same size lays out once";
    const auto title = view->topTitle()->frame();
    EXPECT_FALSE(view->favorMarkImageView()->isHidden());
    EXPECT_EQ(view->favorMarkImageView()->frame(), pf::makeRect(title.origin.x - 12, title.origin.y + 4, 12, 12));
    view->setFrame(pf::makeRect(0, 0, 414, 100));
    view->layoutSubviews();
    EXPECT_EQ(view->layoutPassCount(), 2);
}

TEST_F(QXEObjectViewLayout, AnOverflowCountSaturatesInsteadOfWrapping) {
    HostWindow host;
    auto item = FakeArticle::make();
    item->title = "Too short a row";
    item->labels = {"Feed name", "", ""};
    // A row far shorter than its labels need keeps overflowing.
    auto view = QXEObjectView::make(pf::makeRect(0, 0, 375, 40));
    host.root->view()->addSubview(view);
    view->setItem(item);
    for (int i = 0; i < 300; ++i) view->layoutSubviews();
    EXPECT_EQ(view->layoutYException(), 127);
    view->setFrame(pf::makeRect(0, 0, 375, QXEObjectView::CellHeightFor(item, 375)));
    view->layoutSubviews();
    EXPECT_EQ(view->layoutYException(), 0);
}
