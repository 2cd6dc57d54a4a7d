#pragma once
// SiteItem: a site plug-in entry as lists, the browser, the databases and the
// update engine hold it (display name, address, plug-in name, site id and
// type). A light value that archives, copies and compares by site id, plug-in
// name and type. Its holders keep it registered through the hold counter;
// registration itself goes through the plug-in centre. The address caches are
// unguarded: computing one twice gives the same value.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "app/site/plugins/DUZBasesSite.h"
#include "foundation/archive/Coder.h"
#include "foundation/url/URL.h"
#include "graphics/Image.h"

namespace lunvex {

class SiteItem : public DUZBasesSite, public pf::Coding {
public:
    static constexpr const char* kClassName = "SiteItem";
    SiteItem() = default;
    std::string className() const override { return kClassName; }
    // A site patch entry (type 20) and a user patch entry (type 21); the display
    // name falls back to the patch name, the site id is the MD5 of "patch:20:<name>"
    // (or "userPatch:21:<name>").
    static std::shared_ptr<SiteItem> initWithPatch(const std::optional<std::string>& patch,
                                                   const std::optional<std::string>& name);
    static std::shared_ptr<SiteItem> initWithUserPatch(const std::optional<std::string>& patch,
                                                       const std::optional<std::string>& name);

    // ---- archive: "name", "url", "iconUrl", "pname", "sid", "stype", "state"
    void encodeWithCoder(pf::Coder& coder) const override;
    static pf::ObjectPtr initWithCoder(pf::Coder& coder);
    std::shared_ptr<SiteItem> easyCopy() const;
    std::shared_ptr<SiteItem> copy() const;
    bool isEasyObject() const override { return easyObject; }
    bool isCopyObject() const override { return copyFlag; }
    // Same site id (which must be set), plug-in name and type.
    bool isEqual(const SiteItem& other) const;
    bool isEqualTo(const DUZSitePlugProtocol& other) const override;
    std::string description() const;

    std::optional<std::string> name, iconUrl, pname, sid, serverUrl;
    std::int64_t stype = 0;
    std::int64_t state = 0;
    bool pageStartFromZero = false, enableSearch = false;
    std::optional<float> plugVersion;

    void setOpened() {
        if (state == 0) state = 1;
    }

    // ---- addresses
    const std::optional<std::string>& url() const { return url_; }
    // Stored trimmed of white space.
    void setUrl(const std::optional<std::string>& url);
    std::optional<pf::URL> URL() const;
    // Scheme, host and port, ending in "/".
    std::optional<pf::URL> baseURL() const;
    std::optional<pf::URL> faviconURL() const;
    std::optional<std::string> siteHost() const;
    std::optional<std::string> siteAllHost() const { return url_; }
    // The host, followed by the path with "/" made "_" when there is one.
    std::optional<std::string> siteDomain() const;
    // The site database's home address of the site for the chosen user agent
    // (a rule function string runs first), else URL(). Kept until the desktop
    // user-agent choice or the name space (nil: runnamespace) differs.
    std::optional<pf::URL> homeURL() { return homeURL(std::nullopt); }
    std::optional<pf::URL> homeURL(const std::optional<std::string>& nameSpace);
    std::optional<std::string> runnamespace;
    // Where home addresses and the user-agent choice come from (tests replace
    // them; nullptr restores the site database and the settings).
    using HomeURLSource = std::function<std::optional<std::string>(const std::string& sid, bool desktop)>;
    static void setHomeURLSource(HomeURLSource source);
    static void setDesktopAgentCheck(std::function<bool()> check);

    // ---- icons
    // The icon once found: the centre's cached one, the shipped "<siteDomain>.ico",
    // else (when download is true) a download is started and the shipped
    // "siteicon" answers for now.
    std::optional<pf::graphics::Image> getSiteImage() { return getSiteImage(true); }
    std::optional<pf::graphics::Image> getSiteImage(bool download);
    // Fetches the icon through the centre, at most once per site every 300 s.
    void asynCheckIcon();
    // The icon once found; kept for the entry's life (locked: the fetch answers on the main queue).
    std::optional<pf::graphics::Image> iconImage() const;
    void setIconImage(const pf::graphics::Image& image);
    std::function<void(const std::shared_ptr<SiteItem>&, const pf::graphics::Image&)> iconImageReady;
    std::atomic<bool> iconloading{false};
    bool iconCancelLoading = false;
    // The shipped image of a name in the site icons folder ("siteicon", "<domain>.ico").
    static std::optional<pf::graphics::Image> resourceSiteImage(const std::string& fileName);

    // ---- identity
    std::string plugName() const override { return pname.value_or(""); }
    std::int64_t plugType() const override { return stype; }
    std::optional<std::string> plugId() const override { return sid; }
    std::optional<std::string> plugServerUrl() const override { return serverUrl; }
    pf::xml::DocumentPtr siteDocument() const override;

    // ---- registration through the centre
    void active();
    void unActive();
    bool autoUnregister() override { return autoUnregister(true); }
    bool autoUnregister(bool syn);
    void updateDoc(pf::xml::DocumentPtr, std::optional<std::string>, std::optional<float> version) override {
        plugVersion = version;
    }

    // ---- the prompt shown once per site
    bool isShowPromptBefore() const;
    void didShowPrompt();

private:
    static std::shared_ptr<SiteItem> patchEntry(std::int64_t type, const char* prefix,
                                                const std::optional<std::string>& patch,
                                                const std::optional<std::string>& name);
    void copyFieldsTo(SiteItem& other) const;
    std::optional<std::string> url_;
    mutable std::optional<pf::URL> URLCache_;
    mutable bool URLCacheMade_ = false;
    // Outer empty: nothing cached; inner empty: the site has no usable home address.
    std::mutex homeMutex_;
    std::optional<std::optional<pf::URL>> homeURLCache_;
    bool homeURLCacheUAFlag_ = false;
    std::optional<std::string> homeURLCacheNSpace_;
    mutable std::mutex iconMutex_;
    std::optional<pf::graphics::Image> iconImage_;
    bool easyObject = false;
    bool copyFlag = false;
};

using SiteItemPtr = std::shared_ptr<SiteItem>;

}  // namespace lunvex
