#include "app/site/plugins/DUZServerPlugFetch.h"

#include "app/site/center/DUZCenterDownload.h"
#include "app/site/plugins/DUZServerPlugCheck.h"
#include "foundation/url/URL.h"

namespace lunvex {

QXSiteXMLInfo::ServerFetch DUZServerPlugFetch::centerFetch() {
    return [](const std::string& url, std::size_t maxBytes, QXSiteXMLInfo::FetchCompletion completion) {
        auto parsed = pf::URL::parse(url);
        if (!parsed || !DUZServerPlugCheck::allowedURL(url)) {
            completion(0, std::nullopt);
            return QXSiteXMLInfo::FetchCancel();
        }
        auto configure = [](const DUZCenterDownload::RequestPtr& request) {
            request->shouldRedirctBlock = [](const DUZCenterDownload::RequestPtr&, const pf::URLRequest& next) {
                return DUZServerPlugCheck::allowedURL(next.url.absoluteString());
            };
        };
        auto allow = [maxBytes](const DUZCenterDownload::RequestPtr&, const yw::QXURLResponse& response) {
            const auto length = response.response.expectedContentLength;
            return DUZServerPlugCheck::allowedURL(response.url().absoluteString()) &&
                   (length < 0 || static_cast<std::size_t>(length) <= maxBytes);
        };
        auto request = DUZCenterDownload::shared()->downloadDataFromURL(
            parsed, std::nullopt, kTimeoutSeconds, false, true, configure, allow,
            [maxBytes, completion](const DUZCenterDownload::RequestPtr& request, const std::optional<pf::Data>& data,
                                   const std::optional<pf::Error>& error) {
                std::int64_t status = request ? request->responseStatusCode() : 0;
                if (error || !data || data->size() > maxBytes) {
                    completion(status, std::nullopt);
                    return;
                }
                completion(status, data);
            });
        if (!request) return QXSiteXMLInfo::FetchCancel();
        std::weak_ptr<yw::QXAURLBaseRequest> weak = request;
        return QXSiteXMLInfo::FetchCancel([weak] {
            if (auto r = weak.lock()) DUZCenterDownload::shared()->removeRequest(r);
        });
    };
}

}  // namespace lunvex
