#include "app/offline/extract/QXOfflineTestModel.h"

#include <fstream>

#include "app/offline/extract/NodeExclude.h"
#include "foundation/crypto/Digest.h"
#include "foundation/files/Folders.h"
#include "foundation/files/Path.h"
#include "foundation/text/Utf16.h"

namespace lunvex {

namespace {

bool writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    return static_cast<bool>(out);
}

std::string withoutCR(std::string html) {
    for (std::size_t at = html.find("&#13;"); at != std::string::npos; at = html.find("&#13;")) html.erase(at, 5);
    return html;
}

}  // namespace

QXOfflineTestModel::~QXOfflineTestModel() {
    if (!check_) return;
    check_->setUrlChanged(nullptr);
    check_->setUrlDataReady(nullptr);
}

void QXOfflineTestModel::setTestModel(TestObject object) {
    testModel_ = std::move(object);
    testType_ = std::holds_alternative<QXEIOSItem>(testModel_) ? kScriptItem
                : std::holds_alternative<QXEIOSWrap>(testModel_) ? kWrap
                                                                : kNothing;
}

void QXOfflineTestModel::setCheck(std::shared_ptr<QXCheckInfo> check) {
    if (check_) check_->setUrlChanged(nullptr);
    check_ = std::move(check);
    if (!check_) return;
    check_->setUrlChanged([this](const std::shared_ptr<QXCheckInfo>&, const std::string& url) { addressRow_ = url; });
    check_->setUrlDataReady([](const auto&, const auto&, const auto&) {});
    check_->startLoad();
}

std::string QXOfflineTestModel::testLinkPattern(const std::string& match) const {
    const std::string url = check_ ? check_->url() : "";
    if (pf::text::length(url) <= 3) return "Invalid link";
    return scriptPatternMatches(match, url) ? "Match" : "Mismatch";
}

std::optional<std::string> QXOfflineTestModel::testButtonPressed() const {
    if (!check_ || !check_->validURL()) return std::string("Invalid link");
    if (!check_->document()) return std::string("Invalid document");
    return std::nullopt;
}

QXOfflineTestModel::WrapCheck QXOfflineTestModel::checkItemWrap(const QXEIOSWrap& wrap, bool onlyXPath) const {
    WrapCheck out;
    auto doc = check_ ? check_->document() : nullptr;
    if (!doc) {
        out.toast = "Invalid document";
        return out;
    }
    std::string html, text;
    std::int64_t found = 0, filtered = 0;
    if (onlyXPath) {
        if (wrap.xpath.empty() || wrap.xpath.size() > kScriptXPathMaxLength) {
            out.toast = "An error occurred, XPath is invalid";
            return out;
        }
        std::optional<pf::Error> error;
        ScriptXPathLimits limits;
        auto nodes = scriptNodesForXPath(doc, wrap.xpath, limits, &error);
        if (error) {
            out.toast = "An error occurred, XPath is invalid";
            return out;
        }
        if (!nodes || nodes->empty()) {
            out.toast = "No node found";
            return out;
        }
        for (const auto& node : *nodes) {
            const std::string h = withoutCR(node->HTMLString());
            if (h.empty()) continue;
            html += h;
            if (auto t = node->allTextContents(); t && !t->empty()) text += *t;
        }
        found = static_cast<std::int64_t>(nodes->size());
    } else {
        auto answer = handleXPath(doc, wrap.xpath, wrap.index, wrap.excludeXPaths, wrap.excludeTexts);
        if (!answer || answer->empty()) {
            out.toast = "Failure";
            return out;
        }
        if (answer->contains("error")) {
            out.toast = "An error occurred, XPath is invalid";
            return out;
        }
        if (answer->size() == 1 && answer->contains("find") && answer->get("find").integerValue() == 0) {
            out.toast = "No node found";
            return out;
        }
        if (answer->size() == 1 && answer->contains("filter")) {
            out.toast = "All filtered [" + std::to_string(answer->get("filter").integerValue()) + "]";
            return out;
        }
        found = answer->get("find").integerValue();
        filtered = answer->get("filter").integerValue();
        html = answer->get("html").isString() ? answer->get("html").asString() : "";
        text = answer->get("text").isString() ? answer->get("text").asString() : "";
    }
    const std::string key = pf::hexString(pf::digest(pf::DigestAlgorithm::MD5, wrap.xpath));
    const std::string tmp = pf::folders::tmpDir();
    if (!html.empty()) {
        const std::string path = pf::path::appendComponent(tmp, key + ".html");
        if (writeText(path, html)) out.htmlPath = path;
    }
    if (!text.empty()) {
        const std::string path = pf::path::appendComponent(tmp, key + ".txt");
        if (writeText(path, text)) out.textPath = path;
    }
    std::string summary;
    if (found >= 1) summary = "Number of found [" + std::to_string(found) + "]";
    if (filtered >= 1) summary += (summary.empty() ? "" : ",") + std::string("Number of filters [") +
                                  std::to_string(filtered) + "]";
    if (!summary.empty()) out.summary = summary;
    if (out.htmlPath) out.actions.push_back("View HTML");
    if (out.textPath) out.actions.push_back("View TEXT");
    if (out.actions.empty()) out.toast = "Failed to save test results";
    return out;
}

}  // namespace lunvex
