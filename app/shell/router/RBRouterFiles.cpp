// RBRouter's file routes: the document picker, the import screens, the
// automatic screen for a file, the image sheet's choices and the file web
// viewer.
#include <gtkmm.h>

#include <algorithm>
#include <cctype>
#include <fstream>

#include "app/shell/RBMainSplitViewController.h"
#include "app/shell/router/QXDocumentPickerVController.h"
#include "app/shell/router/RBRouter.h"
#include "app/shell/station/QXWebStation.h"
#include "app/ui/common/foundation/NetworkCheck.h"
#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/object/Object.h"

namespace lunvex::shell {

namespace rb_router_files_detail {
// The URL's path without query and fragment.
std::string urlPath(const std::string& url) {
    std::string path = url.substr(0, url.find_first_of("?#"));
    if (const auto scheme = path.find("://"); scheme != std::string::npos) {
        const auto slash = path.find('/', scheme + 3);
        path = slash == std::string::npos ? std::string() : path.substr(slash);
    }
    return path;
}

std::string lastPathComponent(const std::string& url) {
    std::string path = urlPath(url);
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string lowerPathExtension(const std::string& url) {
    const std::string name = lastPathComponent(url);
    const auto dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) return {};
    std::string ext = name.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext;
}

bool isFileURL(const std::string& url) { return url.rfind("file:", 0) == 0; }

// Whether an XML file is a feed document: its opening names an RSS, Atom or
// RDF root. Reads at most 4 KiB; never on the main thread.
bool looksLikeFeedFile(const std::string& url) {
    std::string path = url;
    if (isFileURL(path)) {
        char* local = g_filename_from_uri(url.c_str(), nullptr, nullptr);
        if (!local) return false;
        path = local;
        g_free(local);
    }
    std::ifstream in(path, std::ios::binary);
    std::string head(4096, '\0');
    in.read(head.data(), std::streamsize(head.size()));
    head.resize(std::size_t(in.gcount()));
    std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    for (const char* root : {"<rss", "<feed", "<rdf:rdf"})
        if (head.find(root) != std::string::npos) return true;
    return false;
}

// The pushing rule of the import screens; false when nowhere can take it.
bool pushOn(RBNavigation* nav, const std::string& className, const pf::Dictionary& parameters) {
    if (!nav) return false;
    nav->pushViewController(RBRouter::NewViewController(className, parameters), true);
    return true;
}
}  // namespace rb_router_files_detail

const std::vector<std::string>& RBRouter::OPMLDocumentTypes() {
    static const std::vector<std::string> types = {"public.opml",   "public.xml",  "readerlunvex.opml",
                                                   "readerlunvex.opml2", "public.text", "public.data",
                                                   "public.content"};
    return types;
}

bool RBRouter::Router(RBPresenter* from, const std::vector<std::string>& types, std::int64_t mode,
                      DocumentHandler handler) {
    Gtk::Window* parent = nullptr;
    if (auto* presented = dynamic_cast<RBPresented*>(from)) parent = presented->window();
    if (!parent) parent = AppFirstActivedWindow();
    if (!parent) return false;
    QXDocumentPickerVController::show(parent, types, mode, std::move(handler));
    return true;
}

bool RBRouter::Router(RBPresenter* from, OPMLImportCompletion completion) {
    return Router(from, OPMLDocumentTypes(), 0,
                  [completion](const std::vector<std::string>& urls, bool cancelled, bool flag) {
                      _importOPMLPicked(urls, cancelled, flag, completion);
                  });
}

void RBRouter::_importOPMLPicked(const std::vector<std::string>& urls, bool cancelled, bool flag,
                                 const OPMLImportCompletion& completion) {
    if (cancelled || urls.empty()) {
        if (completion) completion(0, cancelled, flag);
        return;
    }
    std::vector<std::string> opml;
    for (const auto& url : urls)
        if (rb_router_files_detail::lowerPathExtension(url) == "opml") opml.push_back(url);
    if (completion) completion(std::int64_t(opml.size()), false, flag);
    // One file, or none (a file of another kind): the one-file screen, empty then.
    if (opml.size() < 2)
        RouterToOPMLFileUrl(opml.empty() ? std::string() : opml.front());
    else
        RouterToOPMLFiles(opml);
}

bool RBRouter::RouterToOPMLFiles(const std::vector<std::string>& urls) {
    pf::Array list;
    for (const auto& url : urls) list.push_back(pf::Value(url));
    pf::Dictionary p;
    p.set("urls", pf::Value(std::move(list)));
    return rb_router_files_detail::pushOn(CanPushNavVc(), kImportOPMLFilesClass, p);
}

bool RBRouter::RouterToOPMLFileUrl(const std::string& url) {
    RBNavigation* nav = CanPushNavVc();
    // The desktop is the pad idiom: over the tab bar it goes to the detail column.
    if (nav && nav == RootNav()) nav = RootDetailNav();
    pf::Dictionary p;
    p.set("url", pf::Value(url));
    return rb_router_files_detail::pushOn(nav, kImportOPMLFileClass, p);
}

bool RBRouter::RouterToRSSFileUrl(const std::string& url, const std::string& originURL,
                                  const std::string& originResponse) {
    pf::Dictionary p;
    p.set("url", pf::Value(url));
    p.set("originURL", pf::Value(originURL));
    p.set("originResponse", pf::Value(originResponse));
    return rb_router_files_detail::pushOn(CanPushNavVc(), kImportRSSFileClass, p);
}

bool RBRouter::CanAutoRouterFileUrl(const std::string& url) {
    const std::string ext = rb_router_files_detail::lowerPathExtension(url);
    return ext == "opml" || ext == "xml" || ext == "md";
}

bool RBRouter::AutoRouterFileUrl(const std::string& url) {
    const std::string ext = rb_router_files_detail::lowerPathExtension(url);
    if (ext == "opml") return RouterToOPMLFileUrl(url);
    if (ext == "xml") {
        // A feed file opens its preview, any other XML the file viewer; which
        // it is is read off the main thread.
        pf::DispatchQueue::global(pf::QoS::UserInitiated)->async([url] {
            const bool feed = rb_router_files_detail::looksLikeFeedFile(url);
            pf::DispatchQueue::main()->async([url, feed] {
                if (feed)
                    RouterToRSSFileUrl(url, std::string(), std::string());
                else
                    RouterToFileWebViewer(url);
            });
        });
        return true;
    }
    if (ext == "md") return RouterToFileWebViewer(url);
    return false;
}

std::vector<std::pair<std::string, std::int64_t>> RBRouter::imageSheetTitles(bool cameraValid, bool canDelete) {
    std::vector<std::pair<std::string, std::int64_t>> titles;
    if (cameraValid) titles.emplace_back("拍照", 3);
    titles.emplace_back("从手机相册选择", 2);
    titles.emplace_back("保存图片", 1);
    titles.emplace_back("删除", 0);
    if (canDelete) titles.emplace_back("Reset", -1);
    return titles;
}

std::int64_t RBRouter::imageSheetAction(std::int64_t value) {
    switch (value) {
    case 1: return 1;
    case 0: return 2;
    case -1: return 3;
    default: return -1;
    }
}

std::string RBRouter::fileWebViewerTitle(const std::string& url, const std::string& title) {
    if (!title.empty()) return title;
    if (!rb_router_files_detail::isFileURL(url)) return {};
    const std::string name = rb_router_files_detail::lastPathComponent(url);
    // File names arrive escaped in a URI.
    char* unescaped = g_uri_unescape_string(name.c_str(), nullptr);
    std::string shown = unescaped ? unescaped : name;
    g_free(unescaped);
    return shown;
}

bool RBRouter::RouterToFileWebViewer(const std::string& url, const std::string& title, bool useWebTitle,
                                     RBNavigation* nav) {
    pf::Dictionary p;
    p.set("url", pf::Value(url));
    p.set("title", pf::Value(fileWebViewerTitle(url, title)));
    // A fixed title stays; otherwise the page's own title replaces it.
    p.set("fixedInitTitle", pf::Value(!useWebTitle));
    auto screen = NewViewController(kFileWebViewerClass, p);
    if (nav) {
        nav->pushViewController(screen, true);
        return true;
    }
    return RootNavPushViewController(screen, true, false, true);
}

bool RBRouter::RouterToHelper() {
    // The recorded network state is the same for every asker.
    static const pf::Object asker;
    std::string url;
    if (qx_haveNet(asker)) {
        if (auto station = QXWebStation::Center()) url = station->webHelper();
    } else if (auto local = QXWebStation::localHelper()) {
        url = *local;
    }
    if (url.empty()) return false;
    return RouterToFileWebViewer(url, yw::localized("Info"), true, nullptr);
}

}  // namespace lunvex::shell
