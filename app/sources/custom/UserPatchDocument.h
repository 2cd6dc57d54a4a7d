#pragma once
// UserPatchDocument: a user script read as a site-rule XML document, as far as
// the custom feed builder needs it: its parser conditions and its requests.
// Parsing never touches the network, loads no DTD and substitutes no entities.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/sources/custom/PatchConfig.h"

namespace lunvex {

class UserPatchDocument;
using UserPatchDocumentPtr = std::shared_ptr<const UserPatchDocument>;

class UserPatchDocument {
public:
    // None when the text is not well-formed XML.
    static UserPatchDocumentPtr parse(std::string_view text);
    ~UserPatchDocument();
    UserPatchDocument(const UserPatchDocument&) = delete;
    UserPatchDocument& operator=(const UserPatchDocument&) = delete;

    // An element at ./parsers:topic/{html,json,xml,text}/condition.
    bool isValidUserPatch() const;
    // The elements at ./feature:topic/request, in document order.
    std::vector<PatchRequest> getFeatureTopicRequestForSite() const;
    // For each html/xml/json/text child of ./parsers:topic: its tag and the
    // distinct names of the conditions below it, in document order.
    std::vector<std::pair<std::string, std::vector<std::string>>> getTopicConditonParsers() const;

private:
    UserPatchDocument() = default;
    void* doc_ = nullptr;  // xmlDocPtr
};

}  // namespace lunvex
