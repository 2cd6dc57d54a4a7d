#pragma once
// International host names, outside services, Dropbox-style URLs and
// file-URL copying.
#include <functional>
#include <optional>
#include <string>

#include "foundation/url/URL.h"

namespace yw {

// One label to its "xn--" form and back; any problem gives the label unchanged.
std::string _punycodeEncode(const std::string& label);
std::string _punycodeDecode(const std::string& label);
// Whole host names (IDNA, UTS #46); unchanged when nothing needs converting or conversion fails.
std::string IDNEncodedHostname(const std::string& host);
std::string IDNDecodedHostname(const std::string& host);
// Only the host after "://" is converted; path, query, user and port stay as they are.
std::string IDNEncodedURL(const std::string& text);
std::string IDNDecodedURL(const std::string& text);

// Opening outside URLs (false when there is no URL).
bool AppOpenURL(const std::optional<pf::URL>& url);
bool AppOpenURLString(const std::optional<std::string>& text);
bool openWebsite(const std::optional<std::string>& text);
// The service's own app when one handles its scheme here, its web page otherwise.
bool openFacebookPage(const std::string& pageName, const std::string& pageID);
bool openFacebookUser(const std::string& userName);
bool openTwitterAccount(const std::string& accountName);

// Dropbox-style URLs.
std::optional<pf::URL> URLForDropboxPath(const std::string& path);
std::optional<pf::URL> URLForDropboxThumbnailPath(const std::string& path);
bool isDropboxURL(const pf::URL& url);
bool isDropboxThumbnailURL(const pf::URL& url);
std::string dropboxPath(const pf::URL& url);

bool isGif(const pf::URL& url);

// (bytes copied, fraction done, expected seconds still needed)
using CopyProgressBlock = std::function<void(double bytes, double fraction, double secondsLeft)>;
// Copies the file in 4096-byte chunks, reporting every 10th chunk and at the end.
void copyFileURLToURL(const pf::URL& source, const pf::URL& destination, const CopyProgressBlock& progress);

// Debugging aids: TESTURL logs how a text survives making and decoding a URL; test does nothing.
void TESTURL(const std::string& text);
void test();

}  // namespace yw
