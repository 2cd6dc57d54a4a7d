#pragma once
// The picture of a source row: the source's cached header image when it has
// one, else the image behind its header image address, loaded and decoded
// off the main thread by the shared image loader, else (account feeds and
// folders) their stored picture, read off the main thread, else a theme icon
// (also shown while a load runs and when it fails). A load that ends after the
// row was bound to another source or recycled changes nothing. Main thread
// only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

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
    void show(const std::shared_ptr<RBRssBaseProtocol>& source, const std::string& fallbackIcon);
    // The row was recycled: a running load stops and the image is let go.
    void release();

    // An image (not the theme icon) is shown.
    bool showsImage() const;
    // The address being loaded or shown; empty when none.
    const std::string& url() const;

    // The cached header image of a source (account feeds and folders keep one).
    static std::optional<pf::graphics::Image> cachedImage(const RBRssBaseProtocol& source);
    // Only addresses the loader reads: http(s), and file URLs inside the
    // application's library and cache folders.
    static bool loadable(const std::string& url);

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace lunvex::ui
