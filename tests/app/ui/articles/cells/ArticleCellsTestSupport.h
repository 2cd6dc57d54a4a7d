#pragma once
// An article whose display values a test sets directly, and a headless
// window to lay rows out in.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/feeds/model/QXEModel.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace lunvex::ui::article_cells_test {

struct FakeArticle : QXEModel {
    std::int64_t type = 0;
    std::string title, desc;
    bool showDescFlag = true;
    std::array<std::string, 3> labels;
    std::array<std::string, 3> urls;
    bool photo = false;
    bool favoredFlag = false, readedFlag = false, browsedFlag = false;
    std::int64_t descLength = -1;  // -1: the description's length
    std::string web = "https://cells.example/article";

    static std::shared_ptr<FakeArticle> make() { return std::make_shared<FakeArticle>(); }

    std::int64_t imageLayoutType() const override { return type; }
    OptText showTitle() const override { return title; }
    OptText showDesc() const override { return desc; }
    bool shouldShowDesc() const override { return showDescFlag && !desc.empty(); }
    OptText showLeftLabel() override { return labels[0]; }
    OptText showMiddleLabel() override { return labels[1]; }
    OptText showRightLabel() override { return labels[2]; }
    bool photoModal() const override { return photo; }
    OptURL imageURL() override { return url(0); }
    OptURL imageURL1() override { return url(1); }
    OptURL imageURL2() override { return url(2); }
    OptText imageRefURLString() override { return std::string("https://cells.example/"); }
    // Every picture of the article, the three shown ones first.
    std::vector<std::string> allImages;
    std::int64_t imageCount() override { return std::int64_t(allImages.size()); }
    OptURL imageURLAtIndex(std::int64_t i) const override {
        if (i < 0 || i >= std::int64_t(allImages.size())) return std::nullopt;
        return pf::URL::parse(allImages[std::size_t(i)]);
    }
    std::int64_t extensionImageCount() const override { return 0; }
    OptURL webURL() const override { return pf::URL::parse(web); }
    bool favored() const override { return favoredFlag; }
    bool readed() const override { return readedFlag; }
    bool browsed() const override { return browsedFlag; }
    std::int64_t allDescLength() const override {
        return descLength >= 0 ? descLength : std::int64_t(desc.size());
    }

    OptURL url(std::size_t i) const {
        if (urls[i].empty()) return std::nullopt;
        return pf::URL::parse(urls[i]);
    }
};

// A shown headless window whose root view hosts the views under test.
struct HostWindow {
    std::shared_ptr<pf::ui::Window> window;
    std::shared_ptr<pf::ui::ViewController> root;
    explicit HostWindow(double width = 800, double height = 900) {
        window = pf::ui::Window::create(pf::makeRect(0, 0, width, height));
        root = std::make_shared<pf::ui::ViewController>();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
    }
};

// The point of a subview's centre in the cell's coordinates.
inline pf::Point centreInCell(const pf::ui::View& view, const pf::ui::View& cell) {
    double x = view.frame().size.width / 2, y = view.frame().size.height / 2;
    for (const pf::ui::View* v = &view; v && v != &cell; v = v->superview().get()) {
        x += v->frame().origin.x;
        y += v->frame().origin.y;
    }
    return {x, y};
}

}  // namespace lunvex::ui::article_cells_test
