#include "app/sources/manager/RBAccountManagerAdapter.h"

#include "app/accounts/account/RBAccountNotifications.h"
#include "foundation/dispatch/DispatchQueue.h"

namespace lunvex {

std::shared_ptr<RBAccountManagerAdapter> RBAccountManagerAdapter::make(
    std::shared_ptr<accounts::RBAccountManager> manager) {
    if (!manager) return nullptr;
    std::shared_ptr<RBAccountManagerAdapter> adapter(new RBAccountManagerAdapter(std::move(manager)));
    adapter->observe(adapter);
    return adapter;
}

RBAccountManagerAdapter::RBAccountManagerAdapter(std::shared_ptr<accounts::RBAccountManager> manager)
    : manager_(std::move(manager)) {
    for (const auto& account : manager_->accounts()) adapterFor(account);
}

RBAccountManagerAdapter::~RBAccountManagerAdapter() {
    for (auto token : tokens_) pf::NotificationCenter::defaultCenter().removeObserver(token);
}

void RBAccountManagerAdapter::observe(const std::weak_ptr<RBAccountManagerAdapter>& weak) {
    auto& center = pf::NotificationCenter::defaultCenter();
    // The layer posts both on the main thread, before its call returns.
    tokens_.push_back(center.addObserver(
        accounts::RBAccountNotification::UserDidAddAccount, manager_, nullptr, [weak](const pf::Notification& n) {
            auto self = weak.lock();
            auto account = n.userInfo.get(accounts::RBAccountUserInfoKey::account).asObjectOf<accounts::RBAccount>();
            if (!self || !account) return;
            self->relay(kUserDidAddAccountNotification, self->adapterFor(account));
        }));
    tokens_.push_back(center.addObserver(
        accounts::RBAccountNotification::UserDidDeleteAccount, manager_, nullptr, [weak](const pf::Notification& n) {
            auto self = weak.lock();
            auto account = n.userInfo.get(accounts::RBAccountUserInfoKey::account).asObjectOf<accounts::RBAccount>();
            if (!self || !account) return;
            std::shared_ptr<RBAccountAdapter> adapter;
            {
                std::lock_guard lock(self->mutex_);
                auto it = self->adapters_.find(account->accountID());
                if (it != self->adapters_.end() && it->second->account() == account) {
                    adapter = it->second;
                    self->adapters_.erase(it);
                }
            }
            if (!adapter) adapter = RBAccountAdapter::make(account);
            self->relay(kUserDidDeleteAccountNotification, adapter);
        }));
}

void RBAccountManagerAdapter::relay(const char* name, const std::shared_ptr<RBAccountAdapter>& adapter) {
    if (!adapter) return;
    pf::Dictionary info;
    info.set(RBAccountUserInfoKey::account, pf::Value(pf::ObjectPtr(std::make_shared<RBAccountBox>(adapter))));
    pf::NotificationCenter::defaultCenter().post(name, sender_, info);
}

std::shared_ptr<RBAccountAdapter> RBAccountManagerAdapter::adapterFor(
    const std::shared_ptr<accounts::RBAccount>& account) {
    if (!account) return nullptr;
    std::lock_guard lock(mutex_);
    auto& slot = adapters_[account->accountID()];
    if (!slot || slot->account() != account) slot = RBAccountAdapter::make(account);
    return slot;
}

std::vector<RBAccountPtr> RBAccountManagerAdapter::accounts() {
    std::lock_guard lock(mutex_);
    std::vector<RBAccountPtr> out;
    out.reserve(adapters_.size());
    for (const auto& [id, adapter] : adapters_) out.push_back(adapter);
    return out;
}

std::int64_t RBAccountManagerAdapter::deleteAccount(const RBAccountPtr& account) {
    auto adapter = std::dynamic_pointer_cast<RBAccountAdapter>(account);
    if (!adapter) return accounts::RBAccountManager::kDeleteRefreshing;
    {
        std::lock_guard lock(mutex_);
        auto it = adapters_.find(adapter->accountID());
        if (it == adapters_.end() || it->second != adapter) return accounts::RBAccountManager::kDeleteRefreshing;
    }
    std::int64_t answer = accounts::RBAccountManager::kDeleteRefreshing;
    auto manager = manager_;
    pf::DispatchQueue::main()->sync([&] { answer = manager->deleteAccount(adapter->account()); });
    // With its folder left behind the account is gone all the same.
    if (answer == accounts::RBAccountManager::kDeleteFolderFailed) {
        std::lock_guard lock(mutex_);
        adapters_.erase(adapter->accountID());
    }
    return answer;
}

}  // namespace lunvex
