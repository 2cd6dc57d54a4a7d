#pragma once
// The picture of a source row (or of any row with a header image), tried in this order: the source's cached
// header image; the image behind its header image address, loaded and
// decoded off the main thread by the shared image loader, or, for
// "assets://" and "bundle://" addresses, the application's own icon or
// resource file; else (feeds, account feeds and folders) their stored
// picture, read off the main thread; else, for a feed, its site's icon from
// the plug-in centre; else a theme icon (also shown while a load runs and
// when it fails). A load that ends after the row was bound to another source
// or recycled changes nothing. Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/sources/manager/RBSourceProtocols.h"

namespace Gtk {
class Image;
}  // namespace Gtk

namespace lunvex::ui {

class RBSourceRowPicture {
public:
    RBSourceRowPicture();
    ~RBSourceRowPicture();
    RBSourceRowPicture(const RBSourceRowPicture&) = delete;
    RBSourceRowPicture& operator=(const RBSourceRowPicture&) = delete;

    void setImage(Gtk::Image* image);
    // Shows source's picture, with fallbackIcon (a theme icon name) until
    // an image is there. Calling it again for the same source and address
    // starts no second load.
    void show(const std::shared_ptr<RBRowProtocol>& source, const std::string& fallbackIcon);
    // The row was recycled: a running load stops and the image is let go.
    void release();

    // The source's own picture (not the fallback icon) is shown.
    bool showsImage() const;
    // The address being loaded or shown; empty when none.
    const std::string& url() const;

    // Where a row's picture may come from, in the order they are tried.
    enum class Choice { Cached, Remote, Asset, Bundle, Stored, SiteIcon };
    static std::vector<Choice> choices(const RBRowProtocol& source);

    // The cached header image of a source.
    static std::optional<pf::graphics::Image> cachedImage(const RBRowProtocol& source);
    // Only addresses the loader reads: http(s), and file URLs inside the
    // application's library and cache folders.
    static bool loadable(const std::string& url);
    // An "assets://name" address as the application's icon of that name, a
    // "bundle://path" one as the file at that path inside the resources
    // folder. None for other addresses, names that are not there, and names
    // that would leave their folder (absolute, "..", or, for assets, any "/").
    struct Resource {
        bool icon = false;   // value is an icon name, else a file path
        std::string value;
    };
    static std::optional<Resource> resourceOf(const std::string& url);

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace lunvex::ui
