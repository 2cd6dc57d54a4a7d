#pragma once
// RBRowBase and RBRSSBase: plain rows that stand in the source lists beside
// the live sources, with stored values and inert answers, so that lists,
// their first-letter groupings and cells treat them like sources.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/sources/manager/RBSourceProtocols.h"
#include "foundation/value/Date.h"

namespace lunvex {

class RBRowBase : public pf::Object, public RBRssBaseProtocol {
public:
    using HeaderImageCallback =
        std::function<void(const std::shared_ptr<RBRowBase>&, const pf::ObjectPtr&, const std::optional<pf::graphics::Image>&)>;

    std::string className() const override { return "RBRowBase"; }

    OptText changedSelectorStr() const override { return changedSelectorStr_; }
    // Observers of "changedSelectorStr" hear each set once, on this thread.
    void setChangedSelectorStr(OptText key) override;

    std::optional<std::string> headerImageUrl() const override { return headerImageUrl_; }
    void setHeaderImageUrl(std::optional<std::string> url) { headerImageUrl_ = std::move(url); }
    std::string headerImageDefault() const override { return headerImageDefault_.value_or(""); }
    void setHeaderImageDefault(std::optional<std::string> name) { headerImageDefault_ = std::move(name); }
    const std::optional<pf::graphics::Image>& headerImage() const { return headerImage_; }
    void setHeaderImage(std::optional<pf::graphics::Image> image) { headerImage_ = std::move(image); }
    std::string title() const override { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }
    std::string subTitle() const override { return subTitle_; }
    void setSubTitle(std::string subTitle) { subTitle_ = std::move(subTitle); }

    // A row has no icon to load: the callback hears (row, none, none) at once.
    void addHeaderImageLoadBlock(const HeaderImageCallback& callback);
    void setHeaderImageCache(const std::optional<pf::graphics::Image>&) {}
    bool setHeaderInvalidImageURL(const std::string&) { return false; }

private:
    OptText changedSelectorStr_;
    std::optional<std::string> headerImageUrl_;
    std::optional<std::string> headerImageDefault_;
    std::optional<pf::graphics::Image> headerImage_;
    std::string title_;
    std::string subTitle_;
};

class RBRSSBase : public RBRowBase {
public:
    std::string className() const override { return "RBRSSBase"; }

    bool bsubscribe() const override { return bsubscribe_; }
    void setBsubscribe(bool on) override { bsubscribe_ = on; }
    bool bsession() const override { return bsession_; }
    void setBsession(bool on) override { bsession_ = on; }
    bool remindFlag() const { return remindFlag_; }
    void setRemindFlag(bool on) { remindFlag_ = on; }
    bool topFlag() const { return topFlag_; }
    void setTopFlag(bool on) { topFlag_ = on; }
    bool doNotDisturb() const override { return doNotDisturb_; }
    void setDoNotDisturb(bool on) { doNotDisturb_ = on; }
    // Stored, yet a row is never a group.
    bool isGroup() const override { return false; }
    void setIsGroup(bool on) { isGroup_ = on; }
    std::string dateDes() const override { return dateDes_; }
    void setDateDes(std::string text) { dateDes_ = std::move(text); }
    // Stored, yet a row never shows a badge.
    std::int64_t badgeValue() const override { return 0; }
    void setBadgeValue(std::int64_t value) { badgeValue_ = value; }
    const std::optional<pf::Date>& topDate() const { return topDate_; }
    void setTopDate(std::optional<pf::Date> date) { topDate_ = date; }
    std::string dbIdString() const override { return dbIdString_; }
    void setDbIdString(std::string id) { dbIdString_ = std::move(id); }

    bool isRemind() const override { return remindFlag_; }
    bool isTop() const override { return topFlag_; }
    bool isSubscribed() const override { return bsubscribe_; }
    bool canAddToGroup() const override { return false; }
    bool canEdit() const override { return false; }
    std::int64_t lastUpdateNumber() const { return 0; }
    std::int64_t lastDownloadUpdateNumber() const { return 0; }
    // Stamps topDate whenever the flag changes, on or off.
    void setTop(bool on);

private:
    bool bsubscribe_ = false;
    bool bsession_ = false;
    bool remindFlag_ = false;
    bool topFlag_ = false;
    bool doNotDisturb_ = false;
    [[maybe_unused]] bool isGroup_ = false;
    std::string dateDes_;
    [[maybe_unused]] std::int64_t badgeValue_ = 0;
    std::optional<pf::Date> topDate_;
    std::string dbIdString_;
};

}  // namespace lunvex
