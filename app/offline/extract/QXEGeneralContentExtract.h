#pragma once
// QXEGeneralContentExtract: finds the main content of an article page by
// text density and symbol density. Works on the document in place (nodes and
// attributes are removed), synchronously on the calling thread; the document
// must not be used by another thread meanwhile.
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "YWKit/HTML/YWHTMLDocument.h"
#include "app/offline/extract/ContentExtractProtocol.h"
#include "app/offline/extract/QXEGceDensity.h"
#include "app/offline/extract/QXEGeneralExtractConfig.h"
#include "foundation/url/URL.h"

namespace lunvex {

class QXEGeneralContentExtract : public ContentExtractProtocol {
public:
    QXEGeneralContentExtract(std::shared_ptr<yw::YWHTMLDocument> doc, std::optional<pf::URL> url,
                             ReadyFilterBlock readyfilter = nullptr, FilterUrlBlock filterUrl = nullptr);

    QXExtractResult parser() override;
    const QXExtractResult& parserResult() const { return parserResult_; }

    // A "src" value made absolute against the page address; none when it cannot be.
    static std::optional<std::string> handleImageUrl(std::string_view src, const std::optional<pf::URL>& base);

    // The measurement of one node, or none when the node is refused.
    std::optional<QXEGceDensity> ready_calc_text_density(const yw::YWHTMLNodePtr& node) const;

private:
    std::optional<std::string> playerHtml();
    void normalize(const yw::YWHTMLNodePtr& root);
    int normalizeVisit(const yw::YWHTMLNodePtr& node);
    // The tag-name pattern tests, remembered per name for this run.
    enum : int { kKeepWhole = 1, kUseless = 2, kRemoveIfEmpty = 4 };
    int tagTests(const std::string& tag);
    bool containsUSELESS_ATTR(const yw::YWHTMLNodePtr& node) const;
    bool invalidNode(const yw::YWHTMLNodePtr& node, const std::string& tag) const;

    std::shared_ptr<yw::YWHTMLDocument> doc_;
    std::optional<pf::URL> url_;
    ReadyFilterBlock readyFilterImageUrl_;
    FilterUrlBlock filterImageUrl_;
    const QXEGeneralExtractConfig& config_;
    QXExtractResult parserResult_;
    std::unordered_map<std::string, int> tagTests_;
};

// The walk of the extractor: children as they are at the start; the visitor
// answers 0 to descend, anything else to skip the child's subtree.
void iter_node(const yw::YWHTMLNodePtr& node, const std::function<int(const yw::YWHTMLNodePtr&)>& visit);

// Text of a node: the cleaned value of a text node, or the cleaned values of
// every non-empty text below an element, concatenated.
std::string get_all_text_of_element(const yw::YWHTMLNodePtr& node);

}  // namespace lunvex
