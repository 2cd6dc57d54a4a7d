#pragma once
// RBAccountManagerAdapter: the accounts layer's manager as the source manager
// sees it. It keeps one RBAccountAdapter per account (the list is read on
// any thread), and passes the layer's "UserDidAddAccount" and
// "UserDidDeleteAccount" on with the adapter in an RBAccountBox, the form the
// source manager reads. Made on the main thread; deleting waits for it.
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/accounts/account/RBAccountManager.h"
#include "app/sources/manager/RBAccountAdapter.h"

namespace lunvex {

class RBAccountManagerAdapter : public RBAccountManager {
public:
    static std::shared_ptr<RBAccountManagerAdapter> make(std::shared_ptr<accounts::RBAccountManager> manager);
    ~RBAccountManagerAdapter() override;
    RBAccountManagerAdapter(const RBAccountManagerAdapter&) = delete;
    RBAccountManagerAdapter& operator=(const RBAccountManagerAdapter&) = delete;

    // By account ID.
    std::vector<RBAccountPtr> accounts() override;
    // The layer's answer (0, -1 while the account syncs, -9 when its folder
    // stayed); -1 for an account that is not one of this manager's.
    std::int64_t deleteAccount(const RBAccountPtr& account) override;
    // The same adapter for the same account every time (main thread).
    std::shared_ptr<RBAccountAdapter> adapterFor(const std::shared_ptr<accounts::RBAccount>& account);

private:
    explicit RBAccountManagerAdapter(std::shared_ptr<accounts::RBAccountManager> manager);
    void observe(const std::weak_ptr<RBAccountManagerAdapter>& weak);
    void relay(const char* name, const std::shared_ptr<RBAccountAdapter>& adapter);

    std::shared_ptr<accounts::RBAccountManager> manager_;
    std::mutex mutex_;
    std::map<std::string, std::shared_ptr<RBAccountAdapter>> adapters_;
    std::vector<pf::NotificationCenter::Token> tokens_;
    // The object the passed-on notifications come from.
    pf::ObjectPtr sender_ = std::make_shared<pf::Object>();
};

}  // namespace lunvex
