#pragma once
// RBAddOption: a subscription candidate, as the add and subscribe screens
// hand it to the source manager. The typed-text candidates are the two
// keyword kinds.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "foundation/object/Object.h"
#include "foundation/value/Value.h"

namespace lunvex {

class RBSourceManager;
class RBSourceItem;

class RBAddOption;
using RBAddOptionPtr = std::shared_ptr<RBAddOption>;

class RBAddOption : public pf::Object {
public:
    static RBAddOptionPtr make() { return RBAddOptionPtr(new RBAddOption()); }
    std::string className() const override { return "RBAddOption"; }

    std::string siteUrl;
    std::optional<std::int64_t> conftype;
    std::int64_t siteType = 0;
    std::int64_t from = 4;
    std::string title, subTitle, headerImageUrl, siteLink, siteDesc;
    bool onlySourceLink = false;
    std::optional<pf::Dictionary> defaultSiteInfo;

    bool siteUrlValid() const { return !siteUrl.empty(); }
    bool isSubscribed() const { return subscribed_; }
    void setIsSubscribed(bool on) { subscribed_ = on; }

    // (candidate, source, whether the manager already held the source)
    using ExistBlock =
        std::function<void(const RBAddOptionPtr&, const std::shared_ptr<RBSourceItem>&, bool existed)>;
    // The manager's live source for the address, else one it loads or makes
    // from the candidate; a new source takes the candidate's title when it
    // has none.
    void getExistSourceItem(RBSourceManager& manager, const ExistBlock& block);

protected:
    RBAddOption() = default;

private:
    bool subscribed_ = false;
};

// Candidates typed by the user as plain text.
class RBAddOptionKeyword : public RBAddOption {
public:
    static RBAddOptionPtr make() { return RBAddOptionPtr(new RBAddOptionKeyword()); }
    std::string className() const override { return "RBAddOptionKeyword"; }

protected:
    RBAddOptionKeyword() = default;
};

class RBAddOptionSafeKeyword : public RBAddOption {
public:
    static RBAddOptionPtr make() { return RBAddOptionPtr(new RBAddOptionSafeKeyword()); }
    std::string className() const override { return "RBAddOptionSafeKeyword"; }

protected:
    RBAddOptionSafeKeyword() = default;
};

}  // namespace lunvex
