#include "app/shell/share/QXSShareCenter.h"

#include <memory>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/shell/share/QXShareSheet.h"
#include "app/ui/framework/feedback/MPHorizontalTipsView.h"
#include "foundation/defaults/UserDefaults.h"

namespace lunvex::shell {

namespace QXSShareCenter_detail {

// Sheets live until they have answered.
std::vector<std::unique_ptr<QXShareSheet>>& openSheets() {
    static std::vector<std::unique_ptr<QXShareSheet>> sheets;
    return sheets;
}

void releaseSheet(QXShareSheet* sheet) {
    Glib::signal_idle().connect_once([sheet] {
        auto& sheets = openSheets();
        for (auto it = sheets.begin(); it != sheets.end(); ++it)
            if (it->get() == sheet) {
                sheets.erase(it);
                return;
            }
    });
}

Gtk::Widget* activeWindow() {
    Gtk::Widget* found = nullptr;
    for (auto* w : Gtk::Window::list_toplevels()) {
        if (!w->get_visible()) continue;
        if (w->is_active()) return w;
        if (!found) found = w;
    }
    return found;
}

}  // namespace QXSShareCenter_detail
using namespace QXSShareCenter_detail;

std::vector<ShareItem> QXSShareCenter::shareItems(const std::optional<std::string>& title,
                                                  const std::optional<std::string>& url,
                                                  const std::vector<pf::Data>& images,
                                                  const std::optional<pf::Data>& data) {
    std::vector<ShareItem> items;
    ShareItem text;
    text.text = title ? *title + " for " + kShareAppName : std::string(kShareAppName);
    items.push_back(std::move(text));
    for (const auto& image : images) items.push_back({ShareItem::Kind::Image, {}, image});
    if (url) items.push_back({ShareItem::Kind::URL, *url, {}});
    if (data) items.push_back({ShareItem::Kind::Data, {}, *data});
    return items;
}

ShareOutcome QXSShareCenter::outcome(const std::optional<std::string>& activity, bool completed,
                                     const std::optional<pf::Error>& error) {
    if (error) return {true, error->localizedDescription(), completed};
    if (activity) return {false, yw::localized("操作成功"), completed};
    return {true, std::nullopt, true};
}

std::function<void(const std::string&, double)>& QXSShareCenter::messagePresenter() {
    static std::function<void(const std::string&, double)> presenter = [](const std::string& text, double width) {
        ui::MPHorizontalTipsView::MPPBottomToobarAboveDelayMessage(text, width);
    };
    return presenter;
}

void QXSShareCenter::finish(const ShareOutcome& outcome, const ShareCompletion& completion, bool autoPopResult,
                            double messageWidth) {
    if (!outcome.finished) {
        if (completion) completion(outcome.failed, outcome.message, false);
        return;
    }
    if (completion) completion(outcome.failed, outcome.message, true);
    if (outcome.message && autoPopResult && messagePresenter()) messagePresenter()(*outcome.message, messageWidth);
    pf::UserDefaults::standard()->removeObjectForKey(kLastShareURLKey);
}

std::optional<std::string> QXSShareCenter::LastShareURL() {
    return pf::UserDefaults::standard()->stringForKey(kLastShareURLKey);
}

QXShareSheet* QXSShareCenter::shareMenuByTitle(const std::optional<std::string>& title,
                                               const std::optional<std::string>& url,
                                               const std::optional<std::string>& content,
                                               const std::vector<pf::Data>& images,
                                               const std::optional<pf::Data>& data, bool autoPopResult,
                                               Gtk::Widget* parent, ShareCompletion completion) {
    (void)content;
    auto items = shareItems(title, url, images, data);
    if (url) pf::UserDefaults::standard()->setObject(pf::Value(*url), kLastShareURLKey);
    Gtk::Widget* presenter = parent ? parent : activeWindow();
    if (!presenter) {
        finish(outcome(std::nullopt, false, std::nullopt), completion, autoPopResult, 0);
        return nullptr;
    }
    const double width = presenter->get_width();
    auto self = std::make_shared<QXShareSheet*>(nullptr);
    auto sheet = std::make_unique<QXShareSheet>(
        std::move(items), *presenter,
        [self, completion = std::move(completion), autoPopResult, width](
            const std::optional<std::string>& activity, bool completed, const std::optional<pf::Error>& error) {
            finish(outcome(activity, completed, error), completion, autoPopResult, width);
            if (*self) releaseSheet(*self);
        });
    QXShareSheet* raw = sheet.get();
    *self = raw;
    openSheets().push_back(std::move(sheet));
    raw->present();
    return raw;
}

QXShareSheet* QXSShareCenter::activityShareFileURL(const std::string& fileURL, Gtk::Widget* parent,
                                                   std::function<void(const std::string&, bool)> completion) {
    return shareMenuByTitle(std::nullopt, fileURL, std::nullopt, {}, std::nullopt, true, parent,
                            [fileURL, completion = std::move(completion)](bool failed, std::optional<std::string>,
                                                                          bool finished) {
                                if (finished && completion) completion(fileURL, !failed);
                            });
}

QXShareSheet* QXSShareCenter::activityShareDictionary(
    const pf::Dictionary& request, Gtk::Widget* parent,
    std::function<void(const pf::Dictionary&, bool, bool)> completion) {
    auto text = [&](const char* key) -> std::optional<std::string> {
        const pf::Value* v = request.find(key);
        return v && v->isString() ? std::optional<std::string>(v->asString()) : std::nullopt;
    };
    std::vector<pf::Data> images;
    if (const pf::Value* v = request.find("images"); v && v->isArray())
        for (const auto& image : v->asArray())
            if (image.isData()) images.push_back(image.asData());
    std::optional<pf::Data> data;
    if (const pf::Value* v = request.find("data"); v && v->isData()) data = v->asData();
    return shareMenuByTitle(text("title"), text("url"), text("content"), images, data, true, parent,
                            [request, completion = std::move(completion)](bool failed, std::optional<std::string>,
                                                                          bool finished) {
                                if (finished && completion) completion(request, failed, finished);
                            });
}

pf::Size QXSShareCenter::fittedImageSize(double w, double h) {
    if (h <= 2208 && w <= 1242) return {w, h};
    double tw = 1242, th = h / (w / 1242);
    if (th > 2208) {
        th = 2208;
        tw = w / (h / 2208);
    }
    return {double(float(tw)), double(float(th))};
}

Glib::RefPtr<Gdk::Pixbuf> QXSShareCenter::compressImageWithDada(const pf::Data& data) const {
    Glib::RefPtr<Gdk::Pixbuf> image;
    try {
        auto loader = Gdk::PixbufLoader::create();
        loader->write(data.data(), data.size());
        loader->close();
        image = loader->get_pixbuf();
    } catch (const Glib::Error&) {
        return {};
    }
    if (!image) return {};
    const pf::Size target = fittedImageSize(image->get_width(), image->get_height());
    if (int(target.width) == image->get_width() && int(target.height) == image->get_height()) return image;
    return image->scale_simple(std::max(1, int(target.width)), std::max(1, int(target.height)),
                               Gdk::InterpType::BILINEAR);
}

}  // namespace lunvex::shell
