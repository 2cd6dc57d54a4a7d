#include "app/ui/settings/QXReportViewController.h"

#include <glib.h>

#include <cctype>

#include "YWKit/Category/NS_Category/NSString+QXCore.h"
#include "app/ui/framework/controllers/QXViewControllerUtils.h"
#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "YWKit/Network/QXQueryStringPair.h"
#include "YWKit/UI/Category/UIApplication+QXLaunch.h"
#include "YWKit/UI/Category/UIDevice+cc.h"
#include "app/site/center/DUZCenter.h"
#include "app/site/plugins/QXWebStation.h"
#include "app/ui/framework/feedback/ProgressOverlay.h"
#include "corvik/QXDispatch.h"
#include "foundation/charset/Encoding.h"
#include "foundation/http/URLSession.h"
#include "foundation/system/SystemInfo.h"
#include "ui/Application.h"
#include "ui/NavigationController.h"

namespace lunvex::ui {

using settings::BSSettingData;
using settings::BSSettingSectionData;

namespace qx_report_view_controller {

std::string stored(const char* key) {
    pf::Value v = DUZCenter::Center().plugsDataCache_MMObjectForKey(key);
    return v.isString() ? v.asString() : std::string();
}

BSSettingData::ValueShouldChangedBlock storeUnder(const char* key) {
    return [key](pf::Object*, BSSettingData&, const pf::Value& value) {
        DUZCenter::Center().plugsDataCache_setMMObject(pf::Value(value.description()), key);
        return true;
    };
}

std::shared_ptr<pf::URLSession>& session() {
    // Never destroyed: a reply may arrive while the program ends.
    static auto* s = new std::shared_ptr<pf::URLSession>(pf::URLSession::create());
    return *s;
}

std::string field(const std::string& name, const std::string& value) {
    return name + "=" + yw::QXPercentEscapedStringFromString(value, pf::kUTF8StringEncoding);
}

}  // namespace qx_report_view_controller

using namespace qx_report_view_controller;

std::shared_ptr<QXReportViewController> QXReportViewController::NewViewController() {
    return std::make_shared<QXReportViewController>();
}

std::optional<std::string> QXReportViewController::ReportURL(const std::string& baseServer) {
    auto url = pf::URL::parse(baseServer);
    if (!url || !url->scheme() || !url->host()) return std::nullopt;
    std::string scheme = *url->scheme(), host = *url->host();
    bool loopback = host == "127.0.0.1" || host == "::1" || host == "[::1]" || host == "localhost";
    if (!(scheme == "https" || (scheme == "http" && loopback))) return std::nullopt;
    std::string base = baseServer;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + kReportPath;
}

std::string QXReportViewController::ClientDescription() {
    auto& app = pf::ui::Application::shared();
    // The system's name stands where a device name would: the host name is
    // the user's own business.
    std::string system = pf::system::osName();
    std::string release = yw::osReleaseVersion();
    return yw::aboutName(app).description() + "(" + yw::aboutShortVersion(app) + ")(" + system + "-" +
           (release.empty() ? pf::system::osVersion() : release) + ")";
}

std::string QXReportViewController::ReportBody(const std::string& info, const std::string& source,
                                               const std::string& title, const std::string& address) {
    return field("INFO", info) + "&" + field("SOURCE", source) + "&" + field("TITLE", title) + "&" +
           field("ADDRESS", address) + "&" + field("SUBMIT", "1");
}

std::string QXReportViewController::ReplyMessage(const std::optional<pf::Data>& reply) {
    if (!reply) return yw::localized("反馈问题,提交失败,请检查您的网络！");
    std::string text(reinterpret_cast<const char*>(reply->data()), reply->size());
    if (!g_utf8_validate(text.data(), gssize(text.size()), nullptr)) return yw::localized("反馈问题,提交失败,服务器异常,请稍后！");
    long value = 0;
    try {
        std::string t = yw::trim(text);
        value = t.empty() || !(std::isdigit(static_cast<unsigned char>(t[0])) || t[0] == '-') ? 0 : std::stol(t);
    } catch (...) {
        value = 0;
    }
    return value == 0 ? yw::localized("反馈问题,提交成功！") : yw::localized("反馈问题,提交失败！");
}

void QXReportViewController::loadDataSource() {
    auto section = BSSettingSectionData::make("");
    auto title = BSSettingData::SettingName(yw::localized("输入反馈标题"), pf::Value(stored(kTitleKey)), std::nullopt, "edit");
    title->valueShouldChangedBlock = storeUnder(kTitleKey);
    auto email = BSSettingData::SettingName(yw::localized("有效的邮件地址"), pf::Value(stored(kEmailKey)), std::nullopt, "edit");
    email->valueShouldChangedBlock = storeUnder(kEmailKey);
    auto text = BSSettingData::SettingTextView(yw::localized("输入反馈信息"), stored(kContentKey));
    text->valueShouldChangedBlock = storeUnder(kContentKey);
    section->items = {title, email, text};
    setDataSource({pf::Value(section)});
}

void QXReportViewController::reloadDataSourceUpdate() {
    loadDataSource();
    inner_reloadData();
}

std::optional<std::string> QXReportViewController::rightNavButtonTitle() const { return yw::localized("提交"); }

void QXReportViewController::viewDidLoad() {
    QXSetTableViewController::viewDidLoad();
    tableView()->allowsSelection = false;
    setTitle(title().empty() ? yw::localized("意见反馈") : yw::localized(title()));
    largeTitle.navLargeTitleMode = 1;
}

void QXReportViewController::showMessage(const std::string& text, double delay) {
    lastMessage_ = text;
    if (isViewLoaded()) showProgressView(*this, text, delay);
}

bool QXReportViewController::private_submit() {
    auto section = sectionAt(0);
    auto value = [&](long row) {
        auto r = section ? section->itemAt(row) : nullptr;
        return r ? yw::trim(r->get_string().value_or("")) : std::string();
    };
    std::string title = value(0), address = value(1), info = value(2);
    if (title.empty()) return showMessage(yw::localized("请输入有效标题!"), 2), false;
    if (address.empty()) return showMessage(yw::localized("请输入合法邮箱地址!"), 2), false;
    if (info.empty()) return showMessage(yw::localized("请输入反馈内容!"), 2), false;
    if (isViewLoaded()) utils_viewEndEditing(*this);

    std::weak_ptr<pf::Object> weak = weak_from_this();
    auto reply = [weak](std::optional<pf::Data> data) {
        std::string message = ReplyMessage(data);
        corvik::QXDispatch::ASYN_Main([weak, message] {
            auto self = std::static_pointer_cast<QXReportViewController>(weak.lock());
            if (!self) return;
            self->showMessage(message, 1.0);
            if (self->onReplyShown) self->onReplyShown(message);
        });
    };
    auto url = ReportURL(QXWebStation::Center().baseServerURLString());
    std::optional<pf::URLRequest> request = url ? pf::URLRequest::withString(*url) : std::nullopt;
    if (!request) {
        reply(std::nullopt);
    } else {
        request->method = "POST";
        request->timeoutInterval = 15;
        request->setValue("application/x-www-form-urlencoded", "Content-Type");
        request->body = pf::Data(std::string_view(ReportBody(info, ClientDescription(), title, address)));
        pf::URLSessionTaskCallbacks callbacks;
        callbacks.completion = [reply](pf::URLSessionTask&, const std::optional<pf::HTTPURLResponse>& response,
                                       const pf::Data& body, const std::optional<pf::Error>& error) {
            if (error || !response) return reply(std::nullopt);
            reply(body);
        };
        session()->dataTask(std::move(*request), std::move(callbacks))->resume();
    }
    // The form closes a second later, whether or not the reply has come.
    corvik::QXDispatch::ASYNMain(nullptr, 1.0, [weak] {
        auto self = std::static_pointer_cast<QXReportViewController>(weak.lock());
        if (!self) return;
        if (auto nav = self->navigationController(); nav && nav->topViewController().get() == self.get()) nav->pop(true);
    });
    return true;
}

}  // namespace lunvex::ui
