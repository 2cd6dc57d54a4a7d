#pragma once
// QXURLResponse: a response as the kit's HTTP layer hands it around — the
// platform's response value plus the three values the session layer attaches
// to it when a task completes (where the data went, the temporary file it came
// from, the collected bytes).
//
// pf::HTTPURLResponse is a plain value, so the attached values live in a
// small shared record (QXResponseAttachment) that travels with the response:
// copies of a QXURLResponse share one record, the way every holder of a
// response object sees the same attached values. A QXURLResponse made from a
// bare pf::HTTPURLResponse starts with an empty record of its own. Setters
// copy the value in; reads hand out copies. Each value keeps a small lock so
// copies may be read on other threads than the one that filled it.
//
// The session layer hands responses around as shared objects
// (HTTPResponsePtr). QXURLResponse::of(ptr) gives the value of such an
// object; every call for the same object shares one record (kept in a side
// table while the object lives), so values attached in the completion are
// seen by whoever later wraps the same object.
#include <memory>
#include <mutex>
#include <optional>

#include "YWKit/Network/LockedValue.h"
#include "foundation/http/HTTPURLResponse.h"
#include "foundation/url/URL.h"
#include "foundation/value/Data.h"

namespace yw {

class QXResponseAttachment {
public:
    std::optional<pf::URL> resDestinationPath() const;
    void setResDestinationPath(std::optional<pf::URL> url);
    std::optional<pf::URL> resDownloadSourcePath() const;
    void setResDownloadSourcePath(std::optional<pf::URL> url);
    std::optional<pf::Data> resDownloadData() const;
    void setResDownloadData(std::optional<pf::Data> data);

private:
    LockedValue<std::optional<pf::URL>> destination_;
    LockedValue<std::optional<pf::URL>> source_;
    LockedValue<std::optional<pf::Data>> data_;
};

using HTTPResponsePtr = std::shared_ptr<pf::HTTPURLResponse>;

// The attachment record of a shared response object (nullptr for nullptr).
std::shared_ptr<QXResponseAttachment> attachmentOf(const HTTPResponsePtr& response);

struct QXURLResponse {
    pf::HTTPURLResponse response;
    // false for a response that did not come over HTTP (a file or cache
    // answer); the HTTP-only readings then answer nothing.
    bool isHTTP = true;
    std::shared_ptr<QXResponseAttachment> attachment = std::make_shared<QXResponseAttachment>();

    QXURLResponse() = default;
    QXURLResponse(pf::HTTPURLResponse r) : response(std::move(r)) {}  // NOLINT: implicit on purpose
    QXURLResponse(pf::HTTPURLResponse r, std::shared_ptr<QXResponseAttachment> a)
        : response(std::move(r)), attachment(a ? std::move(a) : std::make_shared<QXResponseAttachment>()) {}

    // A copy of the object's response sharing the object's record; nullopt for nullptr.
    static std::optional<QXURLResponse> of(const HTTPResponsePtr& response) {
        if (!response) return std::nullopt;
        return QXURLResponse(*response, attachmentOf(response));
    }

    const pf::URL& url() const { return response.url; }
    int statusCode() const { return response.statusCode; }
    const pf::HTTPHeaders& headers() const { return response.headers; }
};

}  // namespace yw
