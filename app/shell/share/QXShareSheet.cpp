#include "app/shell/share/QXShareSheet.h"

#include <gio/gio.h>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "ui/Pasteboard.h"

namespace lunvex::shell {

namespace QXShareSheet_detail {

std::string mailEscaped(const std::string& text) {
    char* e = g_uri_escape_string(text.c_str(), nullptr, false);
    std::string out = e ? e : "";
    g_free(e);
    return out;
}

void copyToClipboard(Gtk::Widget& widget, const std::string& text) {
    pf::ui::Pasteboard::general().setString(text);
    if (auto display = widget.get_display()) display->get_clipboard()->set_text(text);
}

}  // namespace QXShareSheet_detail
using namespace QXShareSheet_detail;

QXShareSheet::QXShareSheet(std::vector<ShareItem> items, Gtk::Widget& presenter, Answer onAnswer)
    : items_(std::move(items)), answer_(std::move(onAnswer)) {
    auto add = [this](const char* activity, const std::string& title) {
        auto* button = Gtk::make_managed<Gtk::Button>(title);
        button->add_css_class("flat");
        button->signal_clicked().connect([this, a = std::string(activity)] { choose(a); });
        box_.append(*button);
        buttons_.emplace_back(activity, button);
    };
    const bool hasURL = firstOf(ShareItem::Kind::URL).has_value();
    const bool hasBytes = firstOf(ShareItem::Kind::Image) || firstOf(ShareItem::Kind::Data);
    if (hasURL) add(kShareCopyLink, yw::localized("Copy Link"));
    add(kShareCopyText, yw::localized("Copy Text"));
    add(kShareMail, yw::localized("Send by Email"));
    if (hasBytes) add(kShareSaveAs, yw::localized("Save As…"));
    cancel_.set_label(yw::localized("Cancel"));
    cancel_.signal_clicked().connect([this] { popover_.popdown(); });
    box_.append(cancel_);
    box_.set_margin(8);
    popover_.set_child(box_);
    popover_.set_has_arrow(false);
    popover_.set_autohide(true);
    popover_.set_parent(presenter);
    const int w = presenter.get_width(), h = presenter.get_height();
    popover_.set_pointing_to(Gdk::Rectangle(w / 2, h / 2, 1, 1));
    popover_.signal_closed().connect([this] {
        if (!choosing_) answer(std::nullopt, false, std::nullopt);
    });
}

QXShareSheet::~QXShareSheet() {
    if (popover_.get_parent()) popover_.unparent();
}

void QXShareSheet::present() {
    popover_.popup();
    if (!buttons_.empty()) buttons_.front().second->grab_focus();
}

std::optional<std::string> QXShareSheet::firstOf(ShareItem::Kind kind) const {
    for (const auto& item : items_)
        if (item.kind == kind) return item.kind == ShareItem::Kind::Text || item.kind == ShareItem::Kind::URL
                                          ? item.text
                                          : std::string(item.bytes.view());
    return std::nullopt;
}

void QXShareSheet::choose(const std::string& activity) {
    if (answered_) return;
    choosing_ = true;
    popover_.popdown();
    const std::string text = firstOf(ShareItem::Kind::Text).value_or(kShareAppName);
    const auto url = firstOf(ShareItem::Kind::URL);
    if (activity == kShareCopyLink && url) {
        copyToClipboard(popover_, *url);
        return answer(activity, true, std::nullopt);
    }
    if (activity == kShareCopyText) {
        copyToClipboard(popover_, url ? text + "\n" + *url : text);
        return answer(activity, true, std::nullopt);
    }
    if (activity == kShareMail) {
        const std::string uri = "mailto:?subject=" + mailEscaped(text) + (url ? "&body=" + mailEscaped(*url) : "");
        GError* error = nullptr;
        if (!g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &error)) {
            pf::Error e = pf::Error::make("QXSShareCenter", error ? error->code : 0,
                                                     error ? error->message : "mail");
            if (error) g_error_free(error);
            return answer(activity, false, e);
        }
        return answer(activity, true, std::nullopt);
    }
    if (activity == kShareSaveAs) return saveAs();
    choosing_ = false;
}

void QXShareSheet::saveAs() {
    auto* root = dynamic_cast<Gtk::Window*>(popover_.get_parent() ? popover_.get_parent()->get_root() : nullptr);
    chooser_ = Gtk::FileChooserNative::create(yw::localized("Save As…"), *root, Gtk::FileChooser::Action::SAVE);
    chooser_->signal_response().connect([this](int response) {
        if (response != int(Gtk::ResponseType::ACCEPT)) return answer(kShareSaveAs, false, std::nullopt);
        pf::Data bytes;
        for (const auto& item : items_)
            if (item.kind == ShareItem::Kind::Image || item.kind == ShareItem::Kind::Data) {
                bytes = item.bytes;
                break;
            }
        try {
            std::string etag;
            chooser_->get_file()->replace_contents(reinterpret_cast<const char*>(bytes.data()), bytes.size(), "",
                                                   etag);
        } catch (const Glib::Error& e) {
            return answer(kShareSaveAs, false, pf::Error::make("QXSShareCenter", e.code(), e.what()));
        }
        answer(kShareSaveAs, true, std::nullopt);
    });
    chooser_->show();
}

void QXShareSheet::answer(const std::optional<std::string>& activity, bool completed,
                          const std::optional<pf::Error>& error) {
    if (answered_) return;
    answered_ = true;
    auto block = std::move(answer_);
    if (block) block(activity, completed, error);
}

}  // namespace lunvex::shell
