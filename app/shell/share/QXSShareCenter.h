#pragma once
// QXSShareCenter: everything the application shares leaves through here. A
// title, URL, images and data become the share sheet's items; the URL being
// shared is remembered until the sheet is finished; the outcome arrives in
// one completion (failed, message, finished). The desktop has no share
// portal, so the sheet offers Copy Link, Copy Text, Send by Email and
// Save As. Main thread only.
#include <gtkmm.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/error/Error.h"
#include "foundation/geometry/Geometry.h"
#include "foundation/value/Data.h"
#include "foundation/value/Dictionary.h"
#include "foundation/value/Value.h"

namespace lunvex::shell {

inline constexpr const char* kLastShareURLKey = "_app_last_share_url_";
inline constexpr const char* kShareAppName = "RSS Zaraza Lunvex";

// Activities of the sheet.
inline constexpr const char* kShareCopyLink = "app.lunvex.share.copy-link";
inline constexpr const char* kShareCopyText = "app.lunvex.share.copy-text";
inline constexpr const char* kShareMail = "app.lunvex.share.mail";
inline constexpr const char* kShareSaveAs = "app.lunvex.share.save-as";

struct ShareItem {
    enum class Kind { Text, Image, URL, Data };
    Kind kind = Kind::Text;
    std::string text;        // the text or the URL
    pf::Data bytes;          // an encoded image or the data
};

using ShareCompletion = std::function<void(bool failed, std::optional<std::string> message, bool finished)>;

struct ShareOutcome {
    bool failed = false;
    std::optional<std::string> message;
    bool finished = false;
};

class QXShareSheet;

class QXSShareCenter {
public:
    // The items in order: the text, each image, the URL, the data.
    static std::vector<ShareItem> shareItems(const std::optional<std::string>& title,
                                             const std::optional<std::string>& url,
                                             const std::vector<pf::Data>& images, const std::optional<pf::Data>& data);
    // What the sheet's answer means: an error fails with its description, a
    // chosen activity succeeds, closing without a choice fails and finishes.
    static ShareOutcome outcome(const std::optional<std::string>& activity, bool completed,
                                const std::optional<pf::Error>& error);

    // Shows the sheet over parent (nil: the application's active window).
    // content is not among the items. Answers the sheet for tests.
    static QXShareSheet* shareMenuByTitle(const std::optional<std::string>& title,
                                          const std::optional<std::string>& url,
                                          const std::optional<std::string>& content,
                                          const std::vector<pf::Data>& images, const std::optional<pf::Data>& data,
                                          bool autoPopResult, Gtk::Widget* parent, ShareCompletion completion);
    // The sheet's answer: reports, shows the message, forgets the URL.
    static void finish(const ShareOutcome& outcome, const ShareCompletion& completion, bool autoPopResult,
                       double messageWidth);
    static std::optional<std::string> LastShareURL();

    // A file: no title, the URL, the result message on; the block gets the
    // URL and success once the share is finished.
    static QXShareSheet* activityShareFileURL(const std::string& fileURL, Gtk::Widget* parent,
                                              std::function<void(const std::string&, bool succeeded)> completion);

    // A request of "title", "url", "content", "images" (encoded images) and
    // "data", each optional; the block gets the request, failed and finished
    // once the share is finished.
    static QXShareSheet* activityShareDictionary(
        const pf::Dictionary& request, Gtk::Widget* parent,
        std::function<void(const pf::Dictionary&, bool failed, bool finished)> completion);

    // Shows the result message above the bottom toolbar (tests replace it).
    static std::function<void(const std::string& text, double width)>& messagePresenter();

    // The target size for an image of w × h points: within 1242 × 2208.
    static pf::Size fittedImageSize(double w, double h);
    // Decodes and scales to fit; nil when the data is no image.
    Glib::RefPtr<Gdk::Pixbuf> compressImageWithDada(const pf::Data& data) const;
};

}  // namespace lunvex::shell
