#include "app/ui/settings/FontsViewController.h"

#include <cmath>
#include <mutex>
#include <utility>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "corvik/QXDispatch.h"
#include "foundation/log/Log.h"
#include "ui/TableView.h"

namespace lunvex::ui {

namespace fonts_view_controller {

std::mutex& lock() {
    static auto* m = new std::mutex();
    return *m;
}

std::shared_ptr<FontsManager>& slot() {
    static auto* s = new std::shared_ptr<FontsManager>(std::make_shared<FontsManager>());
    return *s;
}

std::function<std::shared_ptr<FontsManager>()>& maker() {
    static auto* m = new std::function<std::shared_ptr<FontsManager>()>();
    return *m;
}

}  // namespace fonts_view_controller

using namespace fonts_view_controller;

std::shared_ptr<FontsManager> FontsManager::shared() {
    std::lock_guard guard(lock());
    if (auto make = std::exchange(maker(), nullptr))
        if (auto made = make()) slot() = std::move(made);
    return slot();
}

void FontsManager::setShared(std::shared_ptr<FontsManager> manager) {
    std::lock_guard guard(lock());
    maker() = nullptr;
    slot() = manager ? std::move(manager) : std::make_shared<FontsManager>();
}

void FontsManager::setSharedMaker(std::function<std::shared_ptr<FontsManager>()> make) {
    std::lock_guard guard(lock());
    maker() = std::move(make);
}

// ---- cell ---------------------------------------------------------------------

FontCell::FontCell(pf::ui::TableViewCellStyle style, std::string identifier)
    : pf::ui::TableViewCell(style, std::move(identifier)) {
    for (FontColumn* c : {&left, &right}) {
        contentView()->addSubview(c->container);
        for (auto v : std::vector<pf::ui::ViewPtr>{c->thumbnail, c->sample, c->title, c->selectionMask, c->downloadMask,
                                                   c->progress})
            c->container->addSubview(v);
        c->progress->setText(ProgressText(0));
        c->progress->setFont(pf::graphics::Font::systemFont(9));
        c->progress->setTextColor(pf::graphics::Color(0, 122.0 / 255, 1, 1));
        c->progress->setTextAlignment(pf::ui::TextAlignment::Center);
        c->title->setText("");
        c->sample->setText(yw::localized("读"));
        c->sample->setTextAlignment(pf::ui::TextAlignment::Center);
        c->selectionMask->setBackgroundColor(pf::graphics::Color(0, 122.0 / 255, 1, 0.25));
        c->downloadMask->setBackgroundColor(pf::graphics::Color(0, 0, 0, 0.2));
    }
}

std::string FontCell::ProgressText(double fraction) { return std::to_string(int(fraction * 100)) + "%"; }

void FontCell::layoutSubviews() {
    pf::ui::TableViewCell::layoutSubviews();
    pf::Size s = contentView()->bounds().size;
    double w = (s.width - 36) / 2;
    left.container->setFrame({{12, 8}, {w, s.height - 16}});
    right.container->setFrame({{24 + w, 8}, {w, s.height - 16}});
    for (FontColumn* c : {&left, &right}) {
        pf::Size cs = c->container->frame().size;
        pf::Rect full{{0, 0}, cs};
        c->thumbnail->setFrame({{0, 0}, {cs.width, cs.height - 24}});
        c->sample->setFrame({{0, 0}, {cs.width, cs.height - 24}});
        c->title->setFrame({{0, cs.height - 22}, {cs.width, 22}});
        c->selectionMask->setFrame(full);
        c->downloadMask->setFrame(full);
        c->progress->setFrame({{(cs.width - 44) / 2, (cs.height - 44) / 2}, {44, 44}});
    }
}

void FontCell::setFont(FontColumn& column, const RFontPtr& font) {
    if (font != column.font) column.font = font;
    const RFontPtr& f = column.font;
    if (f) {
        if (f->isInstalled()) {
            setProgressHide(column, true);
            column.downloadMask->setHidden(true);
            column.selectionMask->setHidden(!f->isSelected());
        } else {
            setTask(column, FontsManager::shared()->downloadFont(f));
            if (!column.task) setProgressHide(column, true);
            column.downloadMask->setHidden(false);
            column.selectionMask->setHidden(true);
        }
        column.container->setHidden(false);
        column.title->setText(f->name());
    } else {
        setProgressHide(column, true);
        column.container->setHidden(true);
        column.title->setText("");
        column.downloadMask->setHidden(true);
        column.selectionMask->setHidden(true);
    }
    pf::graphics::Image thumb = f ? f->fontThumbnailImag() : pf::graphics::Image();
    if (!thumb.isNull()) {
        column.thumbnail->setImage(thumb);
        column.thumbnail->setHidden(false);
        column.sample->setHidden(true);
    } else {
        column.thumbnail->setHidden(true);
        column.thumbnail->setImage({});
        auto face = f ? f->fontForSize(46) : std::nullopt;
        if (face) column.sample->setFont(*face);
        column.sample->setHidden(!face);
    }
}

void FontCell::buttonAction(FontColumn& column, bool isLeft) {
    const RFontPtr f = column.font;
    if (!f) return;
    if (f->isInstalled()) {
        if (isLeft && isSelected()) return;
        if (!selctedBlock) return;
        selctedBlock(f);
        column.selectionMask->setHidden(!f->isSelected());
        return;
    }
    if (!column.task) {
        setProgressHide(column, false);
        return;
    }
    if (column.task->isDownloading()) {
        setProgressHide(column, false);
    } else if (column.task->isSuspended()) {
        column.task->resume();
    } else {
        column.task->startDownload();
        setProgressHide(column, false);
    }
}

void FontCell::setTask(FontColumn& column, const RFontDownloadPtr& task) {
    if (task == column.task) return;
    column.task = task;
    if (!task) return;
    bool isLeft = &column == &left;
    std::weak_ptr<pf::Object> weak = weak_from_this();
    std::weak_ptr<RFontDownload> weakTask = task;
    // Each event acts only while its task is still the column's.
    auto current = [weak, weakTask, isLeft]() -> std::shared_ptr<FontCell> {
        auto cell = std::static_pointer_cast<FontCell>(weak.lock());
        auto t = weakTask.lock();
        if (!cell || !t || cell->columnOf(isLeft).task != t) return nullptr;
        return cell;
    };
    task->willStart = [current, isLeft](RFontDownload& t) {
        int state = t.state();
        bool failed = t.error().has_value();
        corvik::QXDispatch::ASYN_MainForce([current, isLeft, state, failed] {
            if (auto cell = current()) cell->updateState(cell->columnOf(isLeft), state, failed);
        });
    };
    task->progress = [current, isLeft](RFontDownload&, double fraction) {
        corvik::QXDispatch::ASYN_MainForce([current, isLeft, fraction] {
            if (auto cell = current()) cell->updateProgress(cell->columnOf(isLeft), fraction);
        });
    };
    task->finished = [current, isLeft](RFontDownload& t, bool success, const std::string& message) {
        int state = t.state();
        bool failed = t.error().has_value();
        corvik::QXDispatch::ASYN_MainForce([current, isLeft, state, failed, success, message] {
            auto cell = current();
            if (!cell) return;
            cell->updateState(cell->columnOf(isLeft), state, failed);
            if (auto screen = cell->vc.lock(); screen && screen->hudMessage) screen->hudMessage(success, message);
        });
    };
}

void FontCell::updateState(FontColumn& column, int state, bool failed) {
    switch (state) {
        case 0:
            setProgressHide(column, true);
            column.downloadMask->setHidden(!failed && column.font && column.font->isInstalled());
            break;
        case 1: column.downloadMask->setHidden(true); break;
        case 2: break;
        default: pf::log::write("updateProgress state is unknow"); break;
    }
}

void FontCell::updateProgress(FontColumn& column, double fraction) {
    column.progressValue = fraction;
    column.progress->setText(ProgressText(fraction));
}

// ---- screen -------------------------------------------------------------------------

std::shared_ptr<FontsViewController> FontsViewController::StoryBoardLoad() {
    return std::make_shared<FontsViewController>();
}

std::vector<RFontPtr> FontsViewController::dataSources() const { return FontsManager::shared()->allFonts(); }

bool FontsViewController::isChanged() const { return FontsManager::shared()->currentFont() != rfont; }

void FontsViewController::viewDidLoad() {
    RBTableCommonViewController::viewDidLoad();
    setTitle(yw::localized("选择字体"));
    tableView()->registerClass<FontCell>("FontCell");
    fontDataSources = dataSources();
    rfont = FontsManager::shared()->currentFont();
}

long FontsViewController::numberOfRows(pf::ui::TableView&, long) {
    return long((fontDataSources.size() + 1) / 2);
}

pf::ui::TableViewCellPtr FontsViewController::cellForRow(pf::ui::TableView& table, pf::ui::IndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<FontCell>(table.dequeueReusableCell("FontCell"));
    if (!cell) cell = std::make_shared<FontCell>(pf::ui::TableViewCellStyle::Default, "FontCell");
    auto at = [&](std::size_t i) { return i < fontDataSources.size() ? fontDataSources[i] : nullptr; };
    std::size_t r = std::size_t(indexPath.row);
    cell->vc = std::static_pointer_cast<FontsViewController>(shared_from_this());
    cell->setLeftFont(at(2 * r));
    cell->setRightFont(at(2 * r + 1));
    std::weak_ptr<pf::Object> weak = weak_from_this();
    cell->selctedBlock = [weak](const RFontPtr& font) {
        if (font && font->setSelected())
            if (auto self = std::static_pointer_cast<FontsViewController>(weak.lock())) self->reloadData();
    };
    return cell;
}

}  // namespace lunvex::ui
