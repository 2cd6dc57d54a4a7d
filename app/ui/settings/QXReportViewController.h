#pragma once
// QXReportViewController: the feedback form (title, e-mail address, text)
// posted as an HTML form to the report service under the configured base
// server. The typed texts stay in the plug-in centre's memory cache for the
// run. The service address must be https (or plain http on a loopback
// host); the form body is never logged. Main thread; the post runs on the
// form's network session and its reply hops back to the main queue, holding
// the form weakly.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/ui/settings/QXSetTableViewController.h"
#include "foundation/value/Data.h"

namespace lunvex::ui {

class QXReportViewController : public QXSetTableViewController {
public:
    std::string className() const override { return "QXReportViewController"; }
    static constexpr const char* kStoryboardName = "Settings";
    static constexpr const char* kTitleKey = "__vc_report_title__";
    static constexpr const char* kEmailKey = "__vc_report_email__";
    static constexpr const char* kContentKey = "__vc_report_content__";
    static constexpr const char* kReportPath = "/rssappcommon/report/report.php";
    static std::shared_ptr<QXReportViewController> NewViewController();

    // The report service's address under a base server; nullopt unless the
    // base is https, or http on 127.0.0.1, ::1 or localhost.
    static std::optional<std::string> ReportURL(const std::string& baseServer);
    // "name(version)(system-version)".
    static std::string ClientDescription();
    // The form body: INFO, SOURCE, TITLE, ADDRESS, SUBMIT=1, in this order.
    static std::string ReportBody(const std::string& info, const std::string& source, const std::string& title,
                                  const std::string& address);
    // The message for a reply (no data: the network failed).
    static std::string ReplyMessage(const std::optional<pf::Data>& reply);

    // Validates and sends; answers false when a field was empty (the message shows).
    bool private_submit();
    void rightButtonAction() { private_submit(); }
    void reloadDataSourceUpdate();
    std::optional<std::string> rightNavButtonTitle() const override;
    void rightNavButtonAction(pf::ui::BarButtonItem*, pf::ui::Control*) override { private_submit(); }
    bool autoPrefersLargeTitle() const override { return false; }
    void viewDidLoad() override;

    // The last message the form showed (for tests and the accessibility label).
    const std::string& lastMessage() const { return lastMessage_; }
    // Called with each reply's message once shown (tests).
    std::function<void(const std::string&)> onReplyShown;

protected:
    void loadDataSource() override;

private:
    void showMessage(const std::string& text, double delay);
    std::string lastMessage_;
};

}  // namespace lunvex::ui
