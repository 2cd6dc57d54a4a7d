#include "app/offline/extract/QXOfflineTestModel.h"

#include <filesystem>
#include <fstream>

#include "app/offline/extract/NodeExclude.h"
#include "corvik/QXDispatch.h"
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
    check_->setUrlChanged([this](const std::shared_ptr<QXCheckInfo>&, const std::string& url) {
        addressRow_ = url;
        if (auto row = getDataFromTag(kAddressRowTag)) {
            row->set_string(url);
            reload();
        }
    });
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

// ---- the screen ----

using settings::BSSettingData;
using settings::BSSettingSectionData;
using settings::BSSettingSectionDataPtr;

std::weak_ptr<QXOfflineTestModel> QXOfflineTestModel::weakSelf() {
    return std::static_pointer_cast<QXOfflineTestModel>(weak_from_this().lock());
}

void QXOfflineTestModel::initBuild() {
    if (title.empty()) title = "Test";
    groupStyle = true;
    scrollEndEdit = true;
    rightNavButtonTitle = "Download";
    rightActionBlock = [](Controller, BSSettingVCModel& model, pf::Object*) {
        static_cast<QXOfflineTestModel&>(model).gotoOriginDoc();
    };
}

void QXOfflineTestModel::build(bool rebuild) {
    if (testType_ == kScriptItem)
        dataSource = itemBuild(std::get<QXEIOSItem>(testModel_));
    else if (testType_ == kWrap)
        dataSource = wrapBuild(std::get<QXEIOSWrap>(testModel_));
    else
        dataSource.clear();
    BSSettingVCModel::build(rebuild);
}

std::vector<BSSettingSectionDataPtr> QXOfflineTestModel::addressSection() {
    auto weak = weakSelf();
    auto row = BSSettingData::SettingEdit("", check_ ? check_->url() : addressRow_, false,
                                          [weak](Controller, BSSettingData&, const pf::Value& value) {
                                              auto self = weak.lock();
                                              if (self && self->check_ && value.isString())
                                                  self->check_->updateUrl(value.asString());
                                              return true;
                                          });
    row->tag = kAddressRowTag;
    auto section = BSSettingSectionData::make("Article Link");
    section->items = {row};
    return {section};
}

std::vector<BSSettingSectionDataPtr> QXOfflineTestModel::itemBuild(const QXEIOSItem& item) {
    auto sections = addressSection();
    auto weak = weakSelf();
    auto pattern = BSSettingSectionData::make("Regular expression for matching links");
    pattern->items.push_back(BSSettingData::SettingTextValue(item.match));
    const std::string match = item.match;
    pattern->items.push_back(
        BSSettingData::SettingCenterButton("Test", [weak, match](Controller, BSSettingData&, pf::Object*, pf::Object*) {
            corvik::QXDispatch::ASYN_MainForce([weak, match] {
                auto self = weak.lock();
                if (self && self->presenter_) self->presenter_->toast(self->testLinkPattern(match));
            });
        }));
    sections.push_back(pattern);
    for (const auto& wrap : item.wraps)
        if (auto rows = wrapRows(wrap)) sections.push_back(rows);
    return sections;
}

std::vector<BSSettingSectionDataPtr> QXOfflineTestModel::wrapBuild(const QXEIOSWrap& wrap) {
    auto sections = addressSection();
    if (auto rows = wrapRows(wrap)) sections.push_back(rows);
    return sections;
}

BSSettingSectionDataPtr QXOfflineTestModel::wrapRows(const QXEIOSWrap& wrap) {
    if (wrap.xpath.empty()) return nullptr;
    auto weak = weakSelf();
    auto list = BSSettingSectionData::make("Extract content XPath list");
    list->items.push_back(BSSettingData::SettingTextValue(wrap.xpath));
    list->items.push_back(
        BSSettingData::SettingCenterButton("Test", [weak, wrap](Controller, BSSettingData&, pf::Object*, pf::Object*) {
            if (auto self = weak.lock()) self->testWrapPressed(wrap);
        }));
    return list;
}

void QXOfflineTestModel::testWrapPressed(const QXEIOSWrap& wrap) {
    if (!presenter_) return;
    if (auto refused = testButtonPressed()) {
        presenter_->toast(*refused);
        if (*refused == "Invalid document") {
            auto weak = weakSelf();
            pf::DispatchQueue::main()->after(1, [weak] {
                if (auto self = weak.lock()) self->gotoDownloadData();
            });
        }
        return;
    }
    auto weak = weakSelf();
    presenter_->sheet({"XPath", "All"}, [weak, wrap](long index) {
        if (index < 0) return;
        corvik::QXDispatch::ASYN_Task([weak, wrap, onlyXPath = index == 0] {
            auto self = weak.lock();
            if (!self) return;
            auto outcome = self->checkItemWrap(wrap, onlyXPath);
            corvik::QXDispatch::ASYN_MainForce([weak, outcome] {
                if (auto self = weak.lock()) self->showWrapCheck(outcome);
            });
        });
    });
}

void QXOfflineTestModel::showWrapCheck(const WrapCheck& check) {
    if (!presenter_) return;
    if (!check.summary && check.actions.empty()) {
        if (check.toast) presenter_->toast(*check.toast);
        return;
    }
    auto weak = weakSelf();
    auto next = [weak, check] {
        auto self = weak.lock();
        if (!self || !self->presenter_) return;
        if (check.actions.empty()) {
            self->presenter_->toast("Failed to save test results");
            return;
        }
        self->presenter_->sheet(check.actions, [weak, check](long index) {
            auto self = weak.lock();
            if (!self || !self->presenter_ || index < 0) return;
            std::optional<std::string> path;
            if (index == 0)
                path = check.htmlPath ? check.htmlPath : check.textPath;
            else if (index == 1)
                path = check.textPath;
            if (path) self->presenter_->openFile(*path);
        });
    };
    if (check.summary) {
        presenter_->message(*check.summary);
        pf::DispatchQueue::main()->after(0.5, std::move(next));
    } else {
        next();
    }
}

void QXOfflineTestModel::gotoOriginDoc() {
    if (!presenter_) return;
    if (!check_ || check_->url().empty()) {
        presenter_->toast("Invalid link");
        return;
    }
    if (check_->data())
        gotoShowData();
    else
        gotoDownloadData();
}

void QXOfflineTestModel::gotoShowData() {
    if (!presenter_) return;
    auto path = check_ ? check_->cachePath() : std::nullopt;
    std::error_code ec;
    if (!path || !std::filesystem::is_regular_file(*path, ec)) {
        presenter_->toast("File does not exist");
        return;
    }
    presenter_->openFile(*path);
}

void QXOfflineTestModel::gotoDownloadData() {
    if (!presenter_ || !check_) return;
    auto weak = weakSelf();
    presenter_->confirm(check_->data() ? "Re-download the original text?" : "Download the original text?", [weak] {
        if (auto self = weak.lock()) self->pv_gotoDownloadData();
    });
}

void QXOfflineTestModel::pv_gotoDownloadData() {
    if (!presenter_ || !check_ || check_->isDownoad()) return;
    auto weak = weakSelf();
    std::weak_ptr<QXCheckInfo> weakCheck = check_;
    presenter_->showProgress([weakCheck] {
        if (auto c = weakCheck.lock()) c->cancel();
    });
    check_->downloadData(
        [weak](float fraction) {
            auto self = weak.lock();
            if (self && self->presenter_) self->presenter_->progress(fraction);
        },
        [weak](const std::shared_ptr<QXCheckInfo>&, bool, bool success) {
            auto self = weak.lock();
            if (self && self->presenter_) self->presenter_->hideProgress(success ? "Succeed" : "Failure");
        });
}

}  // namespace lunvex
