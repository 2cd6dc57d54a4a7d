#pragma once
// RBAccountMetaData: what an account keeps about its sync between runs. This
// holds the conditional-GET validators of the service's lists and the times
// of the last article fetch; observers hear every change (the account saves
// the file through its coalescing queue).
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/accounts/transport/RBHTTPHelpers.h"
#include "foundation/value/Date.h"

namespace lunvex::accounts {

class RBAccountMetaData {
public:
    std::optional<RBHTTPConditionalGetInfo> conditionalGetInfo(const std::string& key) const;
    // Nothing removes the key.
    void setConditionalGetInfo(const std::optional<RBHTTPConditionalGetInfo>& info, const std::string& key);
    void removeConditionalGetInfoForKeys(const std::vector<std::string>& keys);

    std::optional<pf::Date> lastArticleFetchStartTime() const;
    std::optional<pf::Date> lastArticleFetchEndTime() const;
    void setLastArticleFetchStartTime(std::optional<pf::Date> date);
    void setLastArticleFetchEndTime(std::optional<pf::Date> date);

    std::function<void()> didChange;

private:
    void changed();
    mutable std::mutex mutex_;
    std::map<std::string, RBHTTPConditionalGetInfo> conditional_;
    std::optional<pf::Date> fetchStart_, fetchEnd_;
};

}  // namespace lunvex::accounts
