#pragma once
// The part of a sync account the source manager needs. The account manager
// adapts its accounts to it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lunvex {

class RBAccount {
public:
    virtual ~RBAccount() = default;
    virtual std::string accountID() const = 0;
    virtual std::string nameForDisplay() const = 0;
    virtual bool isActive() const = 0;
    virtual void setActive(bool on) = 0;
};
using RBAccountPtr = std::shared_ptr<RBAccount>;

class RBAccountManager {
public:
    virtual ~RBAccountManager() = default;
    virtual std::vector<RBAccountPtr> accounts() = 0;
    // 0 deleted; -9 the account is gone but its folder stayed; else refused.
    virtual std::int64_t deleteAccount(const RBAccountPtr& account) = 0;
};

}  // namespace lunvex
