#pragma once
// The application's special address forms: data addresses, virtual feed
// addresses, simulated article addresses, visible file addresses, files in
// the application's folders, browser image addresses and the feed-scheme
// conversions. Pure (plus the folder locations); any thread.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/ui/common/url/URLClassification.h"
#include "foundation/url/URL.h"
#include "foundation/value/Data.h"
#include "foundation/value/Dictionary.h"
#include "graphics/Image.h"

namespace lunvex {

std::optional<pf::Dictionary> dataURLInfo(const pf::URL& url);
bool isDataApplicationURL(const pf::URL& url);
// The image and the decoded bytes of a data image ("data:image/…;base64,…")
// when they make an image; `isDataImage` is set whenever the address is one.
std::optional<std::pair<pf::graphics::Image, pf::Data>> base64ImageInfo(const pf::URL& url, bool* isDataImage);

bool isRSSVFeed(const pf::URL& url);
bool isAppVFeed(const pf::URL& url);
bool isLocalVFeed(const pf::URL& url);
bool isServerVFeed(const pf::URL& url);
bool isDScriptVFeed(const pf::URL& url);
bool isOLScriptVFeed(const pf::URL& url);
pf::Dictionary vfeed_querys(const pf::URL& url);

// SimulateNewsURLPrefix and isSimulateNewsURL are in URLClassification.h.
std::optional<pf::URL> URLSimulateNewsFrom(const std::string& text);

std::string CustomVisibleMark();
bool isVisibleFileUrl(const std::string& s);
std::string fileUrlToVisibleUrl(const std::string& s);
std::string visibleToStandFileUrl(const std::string& s);
bool isVisibleFileURL(const pf::URL& url);
pf::URL fileURLToVisibleURL(const pf::URL& url);
pf::URL visibleToStandFileURL(const pf::URL& url);

pf::URL AppResourceURL();
bool isAppResourceURL(const pf::URL& url);
bool isSameAppResourceURL(const pf::URL& url);
bool isSameAppTmpResourceURL(const pf::URL& url);
bool isAppDocFileUrl(const pf::URL& url);

// Browser image addresses: "readerlunvex://img.qx/" followed by an image address.
bool qx_browserImageURL(const std::string& text);
std::optional<std::string> qx_browserURLImageURLString(const std::string& text);
bool isBrowserImageURL(const pf::URL& url);
std::optional<pf::URL> qx_browserURLImageURL(const pf::URL& url);

std::optional<pf::URL> feedURL(const pf::URL& url);
std::optional<pf::URL> httpURL(const pf::URL& url);
std::optional<pf::URL> WebJSURLForString(const std::string& text);
std::optional<std::string> decodeAbsoluteString(const pf::URL& url);
std::optional<std::string> decodeAbsoluteStringMaxChar(const pf::URL& url);
std::string absoluteStringMaxChar(const pf::URL& url);
std::string rb_normalizedURL(const std::string& text);

}  // namespace lunvex
