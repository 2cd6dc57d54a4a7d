#pragma once
// QXHTTPResponseSerializer: accepts status codes 200 to 349, never looks at
// the content type, hands back the body as it came and deletes the file a
// rejected response was written to.
#include <memory>
#include <string>

#include "YWKit/Network/Client/HTTPResponseSerializer.h"

namespace yw {

class QXHTTPResponseSerializer : public HTTPResponseSerializer {
public:
    static std::shared_ptr<QXHTTPResponseSerializer> create() { return std::make_shared<QXHTTPResponseSerializer>(); }
    QXHTTPResponseSerializer();
    std::string className() const override { return "QXHTTPResponseSerializer"; }

    bool validateResponse(const HTTPResponsePtr& response, const pf::Data* data, pf::ErrorOut error) const override;
    // The data unchanged in every case (the validation error goes to `error`).
    pf::Value responseObjectForResponse(const HTTPResponsePtr& response, const pf::Data* data,
                                        pf::ErrorOut error) const override;
};
using QXHTTPResponseSerializerPtr = std::shared_ptr<QXHTTPResponseSerializer>;

}  // namespace yw
