#include "YWKit/Network/QXHTTPResponseSerializer.h"

#include "foundation/files/FileManager.h"
#include "foundation/log/Log.h"
#include "YWKit/Network/Category/QXURLResponse.h"

namespace yw {

QXHTTPResponseSerializer::QXHTTPResponseSerializer() {
    acceptableStatusCodes.clear();
    for (int c = 200; c < 350; ++c) acceptableStatusCodes.insert(c);
    acceptableContentTypes.reset();
}

bool QXHTTPResponseSerializer::validateResponse(const HTTPResponsePtr& response, const pf::Data* data,
                                                pf::ErrorOut error) const {
    if (!response || acceptableStatusCodes.empty() || acceptableStatusCodes.count(response->statusCode)) return true;
    if (response->url.absoluteString().empty()) return true;
    pf::Error rejection = rejectionError(*response, data,
                                         "Request failed: " + localizedStringForHTTPStatusCode(response->statusCode) +
                                             " (" + std::to_string(response->statusCode) + ")");
    if (data) {
        // A rejected body must not stay behind where the caller asked it to go.
        auto attachment = attachmentOf(response);
        auto destination = attachment ? attachment->resDestinationPath() : std::nullopt;
        if (destination && destination->isFileURL()) {
            auto& fm = pf::FileManager::defaultManager();
            std::string path = destination->path();
            if (fm.fileExistsAtPath(path)) {
                std::optional<pf::Error> removeError;
                if (!fm.removeItemAtPath(path, &removeError))
                    pf::log::write("removeItemAt failed!,error:" +
                                   (removeError ? removeError->localizedDescription() : std::string("unknown")));
            }
        }
    }
    if (error) *error = std::move(rejection);
    return false;
}

pf::Value QXHTTPResponseSerializer::responseObjectForResponse(const HTTPResponsePtr& response, const pf::Data* data,
                                                              pf::ErrorOut error) const {
    validateResponse(response, data, error);
    return data ? pf::Value(*data) : pf::Value();
}

}  // namespace yw
