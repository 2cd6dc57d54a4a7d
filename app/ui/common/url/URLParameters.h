#pragma once
// Query, fragment and path-parameter dictionaries of a URL, equality that
// ignores parameter order (and, on request, the scheme or the fragment), and
// app-to-web event URLs (host "qxeapptojs.event"). Pure; any thread.
#include <optional>
#include <string>

#include "foundation/url/URL.h"
#include "foundation/value/Dictionary.h"

namespace lunvex {

pf::Dictionary paramDictionaryFromString(const std::optional<std::string>& text, bool checkAT);
pf::Dictionary inQueryDictionary(const pf::URL& url);
pf::Dictionary inFrameDictionary(const pf::URL& url);
pf::Dictionary inParameterDictionary(const pf::URL& url);
// The path parameter text: what follows ";" in the last path segment.
std::optional<std::string> qx_parameterString(const pf::URL& url);

bool isQXEURLEqual(const pf::URL& url, const std::optional<pf::URL>& other, bool ignoreScheme, bool ignoreFrame);
bool isEqualIgnoreQueryOrder(const pf::URL& url, const std::optional<pf::URL>& other);
bool isEqualIgnoreSchemeAndQueryOrder(const pf::URL& url, const std::optional<pf::URL>& other);
bool isEqualIgnoreFrameAndQueryOrder(const pf::URL& url, const std::optional<pf::URL>& other);

std::string AppToWebJSEventURLHost();
bool isAppToWebJSEventURL(const pf::URL& url);
pf::Dictionary appToWebJSEventParam(const pf::URL& url);

}  // namespace lunvex
