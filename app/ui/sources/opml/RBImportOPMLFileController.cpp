#include "app/ui/sources/opml/RBImportOPMLFileController.h"

#include <filesystem>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/feeds/opml/QXEOPMLUtils.h"
#include "app/sources/manager/RBSourceManager.h"
#include "app/ui/framework/header/QXLoadingProgressView.h"
#include "app/ui/framework/placeholder/RBNavLoadedResult.h"
#include "foundation/dispatch/DispatchQueue.h"

namespace lunvex::ui {

namespace rb_import_opml_detail {

std::string fileStem(const std::string& url) {
    return std::filesystem::path(QXEOPMLUtils::pathOfFileUrl(url)).stem().string();
}

// A localised format with one "%@".
std::string fill(const std::string& format, const std::string& value) {
    std::string text = yw::localized(format);
    if (auto at = text.find("%@"); at != std::string::npos) text.replace(at, 2, value);
    return text;
}

}  // namespace rb_import_opml_detail

RBImportOPMLFileController::RBImportOPMLFileController(std::shared_ptr<RBSourceManager> manager)
    : manager_(manager ? std::move(manager) : RBSourceManager::mg()) {}

RBImportOPMLFileController::~RBImportOPMLFileController() {
    if (opmlDocument_) opmlDocument_->Cancel();
}

std::shared_ptr<RBImportOPMLFileController> RBImportOPMLFileController::NewImportOPMLFileController(
    const std::string& fileUrl, std::shared_ptr<RBSourceManager> manager) {
    auto screen = std::shared_ptr<RBImportOPMLFileController>(new RBImportOPMLFileController(std::move(manager)));
    screen->setOpmlFileUrl(fileUrl);
    if (screen->title_.empty()) screen->title_ = rb_import_opml_detail::fileStem(fileUrl);
    return screen;
}

std::shared_ptr<RBImportOPMLFileController> RBImportOPMLFileController::NewFoldController(
    const RBAOPMLOutLinePtr& fold, std::shared_ptr<RBSourceManager> manager) {
    auto screen = std::shared_ptr<RBImportOPMLFileController>(new RBImportOPMLFileController(std::move(manager)));
    screen->isFold_ = true;
    screen->state_ = 1;
    if (fold) {
        screen->title_ = fold->title;
        screen->dataSource_ = fold->list();
    }
    return screen;
}

void RBImportOPMLFileController::setOpmlFileUrl(const std::string& url) {
    if (url == opmlFileUrl_ && (opmlDocument_ || url.empty())) return;
    if (auto old = std::move(opmlDocument_)) {
        old->Cancel();
        if (opmlDocumentLoading_) {
            std::weak_ptr<RBImportOPMLFileController> weak = weak_from_this();
            old->closeWithCompletionHandler([weak](bool) {
                if (auto self = weak.lock()) self->opmlDocumentLoading_ = false;
            });
        }
    }
    opmlFileUrl_ = url;
    state_ = 0;
    dataSource_.clear();
    emptyShown_ = emptyFailed_ = false;
    if (!url.empty()) {
        auto document = QXEOPMLDocument::initWithFileURL(url);
        auto read = std::make_shared<Read>();
        read_ = read;
        std::weak_ptr<RBSourceManager> manager = manager_;
        document->setCustomParserOutline([read, manager](const pf::xml::ElementPtr& element) -> QXEOPMLOutlinePtr {
            auto candidate = RBAOPMLOutLine::initParserElement(element, [manager](const RBAOPMLOutLine& option) {
                auto mg = manager.lock();
                return !option.fold() && mg && mg->isSubscribeForUrl(option.siteUrl);
            });
            if (candidate) {
                std::lock_guard lock(read->lock);
                read->outlines.push_back(std::move(candidate));
            }
            // The candidates are this screen's; the document keeps none.
            return nullptr;
        });
        opmlDocument_ = document;
        opmlDocumentLoading_ = true;
        std::weak_ptr<RBImportOPMLFileController> weak = weak_from_this();
        pf::DispatchQueue::global(pf::QoS::UserInitiated)->async([weak, document] {
            document->openWithCompletionHandler([weak, document](bool success) {
                pf::DispatchQueue::main()->async([weak, document, success] {
                    auto self = weak.lock();
                    if (!self || self->opmlDocument_ != document) return;
                    self->opmlDocumentLoading_ = false;
                    self->state_ = success ? 1 : -1;
                    self->updateLoadingDocState();
                });
            });
        });
    } else {
        read_.reset();
    }
    updateLoadingDocState();
}

std::shared_ptr<RBNavLoadingView> RBImportOPMLFileController::navLoadingView() {
    if (!navLoadingView_) navLoadingView_ = RBNavLoadingView::create();
    return navLoadingView_;
}

std::shared_ptr<RBNavLoadedResult> RBImportOPMLFileController::navLoadedResult() {
    if (!navLoadedResult_) navLoadedResult_ = RBNavLoadedResult::create();
    return navLoadedResult_;
}

std::string RBImportOPMLFileController::titleViewText() const {
    if (titleView_ && titleView_ == std::static_pointer_cast<void>(navLoadingView_) && navLoadingView_->label)
        return navLoadingView_->label->text();
    if (titleView_ && titleView_ == std::static_pointer_cast<void>(navLoadedResult_) && navLoadedResult_->label)
        return navLoadedResult_->label->text();
    return {};
}

std::int64_t RBImportOPMLFileController::sourceItemCount() const {
    if (!read_) return std::int64_t(dataSource_.size());
    std::lock_guard lock(read_->lock);
    return std::int64_t(read_->outlines.size());
}

void RBImportOPMLFileController::updateNavInfoView() {
    // A fold's screen shows neither title view.
    if (isFold_) return;
    if (opmlDocumentLoading_) {
        auto view = navLoadingView();
        view->label->setText(yw::localized("导入中..."));
        titleView_ = view;
    } else {
        auto view = navLoadedResult();
        const auto count = sourceItemCount();
        view->label->setText(count > 0 ? yw::localized("Feeds") + "(" + std::to_string(count) + ")"
                                       : yw::localized("No Feed"));
        titleView_ = view;
    }
}

void RBImportOPMLFileController::updateLoadingDocState() {
    std::weak_ptr<RBImportOPMLFileController> weak = weak_from_this();
    pf::DispatchQueue::main()->async([weak] {
        auto self = weak.lock();
        if (!self) return;
        self->updateNavInfoView();
        if (self->onChange) self->onChange();
        if (self->state_ != 1) {
            self->_private_auto_update_empty_Data();
            return;
        }
        if (self->isFold_) return;
        auto read = self->read_;
        auto document = self->opmlDocument_;
        pf::DispatchQueue::global(pf::QoS::UserInitiated)->async([weak, read, document] {
            std::vector<RBAOPMLOutLinePtr> copy;
            if (read) {
                std::lock_guard lock(read->lock);
                copy = read->outlines;
            }
            pf::DispatchQueue::main()->async([weak, copy = std::move(copy), document] {
                auto self = weak.lock();
                if (!self || self->opmlDocument_ != document) return;
                if (copy.empty()) {
                    self->_private_auto_update_empty_Data();
                    return;
                }
                self->dataSource_ = copy;
                if (self->onChange) self->onChange();
            });
        });
    });
}

void RBImportOPMLFileController::_private_auto_update_empty_Data() {
    if (sourceItemCount() > 0 || opmlDocumentLoading_) return;
    emptyShown_ = true;
    emptyFailed_ = state_ != 1;
    if (onChange) onChange();
}

std::string RBImportOPMLFileController::placeholderText() const {
    return yw::localized(emptyFailed_ ? "导入OPML文件失败！" : "OPML文件没有可用的源！");
}

void RBImportOPMLFileController::emptyAction() {
    if (feedback.leave) feedback.leave();
}

void RBImportOPMLFileController::subscribeOptions(const std::vector<RBAOPMLOutLinePtr>& options,
                                                  std::function<void(std::int64_t)> done) {
    if (subscribing_) return;
    std::vector<RBAddOptionPtr> feeds;
    for (const auto& option : options) {
        if (!option) continue;
        if (option->fold()) {
            for (const auto& feed : option->getAllOptions()) feeds.push_back(feed);
        } else {
            feeds.push_back(option);
        }
    }
    subscribing_ = true;
    feedback.show(RBToastKind::Wait, yw::localized("请稍后..."));
    std::weak_ptr<RBImportOPMLFileController> weak = weak_from_this();
    auto manager = manager_;
    // Hundreds of feeds are stored one by one: never on the main thread.
    pf::DispatchQueue::global(pf::QoS::UserInitiated)->async([weak, manager, feeds, done] {
        manager->subscribeAddOptionList(feeds, [weak, done](const std::vector<RBAddOptionPtr>&, std::int64_t added,
                                                            std::int64_t existed, std::int64_t invalid,
                                                            std::int64_t) {
            pf::DispatchQueue::main()->async([weak, done, added, existed, invalid] {
                auto self = weak.lock();
                if (!self) return;
                self->subscribing_ = false;
                if (added > 0)
                    self->feedback.show(RBToastKind::Success,
                                        rb_import_opml_detail::fill("Add %@ Feeds", std::to_string(added)));
                else if (existed > 0)
                    self->feedback.show(RBToastKind::Information, yw::localized("已经添加"));
                else if (invalid > 0)
                    self->feedback.show(RBToastKind::Failure, yw::localized("无效源"));
                else
                    self->feedback.show(RBToastKind::Failure, yw::localized("添加失败"));
                if (self->onChange) self->onChange();
                if (done) done(added);
            });
        });
    });
}

// ---------------------------------------------------------------- the file list

RBImportFilesBaseController::RBImportFilesBaseController(std::vector<std::string> urls)
    : inFileUrls_(std::move(urls)) {
    for (const auto& url : inFileUrls_) {
        const std::filesystem::path path(QXEOPMLUtils::pathOfFileUrl(url));
        std::string ext = path.extension().string();
        const bool opml = ext == ".opml" || ext == ".OPML";
        rows_.push_back({path.stem().string(), url, opml ? "text-x-opml-symbolic" : "text-x-generic-symbolic"});
    }
}

std::string RBImportFilesBaseController::refreshTitle() const {
    const std::string text = filesTitleString();
    if (rows_.empty()) return text;
    return text + "[" + std::to_string(rows_.size()) + "]";
}

void RBImportFilesBaseController::select(std::size_t row) {
    if (row < rows_.size()) gotoOptionImportFileDetail(rows_[row]);
}

std::string RBImportOPMLFilesController::filesTitleString() const { return yw::localized("导入OPML文件"); }

void RBImportOPMLFilesController::gotoOptionImportFileDetail(const Row& row) {
    if (openFile) openFile(row.url);
}

std::string RBImportRSSFilesController::filesTitleString() const { return yw::localized("导入RSS文件"); }

}  // namespace lunvex::ui
