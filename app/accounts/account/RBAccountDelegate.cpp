#include "app/accounts/account/RBAccountDelegate.h"

#include "foundation/dispatch/DispatchQueue.h"

namespace lunvex::accounts {

namespace rb_account_delegate_detail {
// Later on the main queue, as every delegate answer arrives.
template <class F>
void laterForBase(F f) {
    pf::DispatchQueue::main()->async(std::move(f));
}
}  // namespace rb_account_delegate_detail
using rb_account_delegate_detail::laterForBase;

TransportError RBAccountDelegate::notSupported() {
    return TransportError::CUSTOMLocal(std::string(kAccountDelegateErrorDomain),
                                       std::string("This account does not support this operation."), 1);
}

void RBAccountDelegate::refreshAll(const RBAccountPtr&, ErrorCompletion c) {
    if (c) laterForBase([c] { c(notSupported()); });
}
void RBAccountDelegate::sendArticleStatus(const RBAccountPtr&, ErrorCompletion c) {
    if (c) laterForBase([c] { c(notSupported()); });
}
void RBAccountDelegate::refreshArticleStatusFor(const RBAccountPtr&, ErrorCompletion c) {
    if (c) laterForBase([c] { c(notSupported()); });
}
void RBAccountDelegate::importOPML(const RBAccountPtr&, const std::string&, ErrorCompletion c) {
    if (c) laterForBase([c] { c(notSupported()); });
}
void RBAccountDelegate::createFolder(const RBAccountPtr&, const std::string&, FolderCompletion c) {
    if (c) laterForBase([c] { c(nullptr, notSupported()); });
}
void RBAccountDelegate::renameFolder(const RBAccountPtr&, const RBFolderPtr&, const std::string&, ErrorCompletion c) {
    if (c) laterForBase([c] { c(notSupported()); });
}
void RBAccountDelegate::removeFolder(const RBAccountPtr&, const RBFolderPtr&, ErrorCompletion c) {
    if (c) laterForBase([c] { c(notSupported()); });
}
void RBAccountDelegate::createWebFeed(const RBAccountPtr&, const std::string&, const std::optional<std::string>&,
                                      const RBContainer&, FeedCompletion c) {
    if (c) laterForBase([c] { c(nullptr, notSupported()); });
}
void RBAccountDelegate::renameWebFeed(const RBAccountPtr&, const RBWebFeedPtr&, const std::string&, ErrorCompletion c) {
    if (c) laterForBase([c] { c(notSupported()); });
}
void RBAccountDelegate::addWebFeed(const RBAccountPtr&, const RBWebFeedPtr&, const RBContainer&, ErrorCompletion c) {
    if (c) laterForBase([c] { c(notSupported()); });
}
void RBAccountDelegate::removeWebFeed(const RBAccountPtr&, const RBWebFeedPtr&, const RBContainer&, ErrorCompletion c) {
    if (c) laterForBase([c] { c(notSupported()); });
}
void RBAccountDelegate::moveWebFeed(const RBAccountPtr&, const RBWebFeedPtr&, const RBContainer&, const RBContainer&,
                                    ErrorCompletion c) {
    if (c) laterForBase([c] { c(notSupported()); });
}
void RBAccountDelegate::restoreWebFeed(const RBAccountPtr&, const RBWebFeedPtr&, const RBContainer&, ErrorCompletion c) {
    if (c) laterForBase([c] { c(notSupported()); });
}
void RBAccountDelegate::restoreFolder(const RBAccountPtr&, const RBFolderPtr&, ErrorCompletion c) {
    if (c) laterForBase([c] { c(notSupported()); });
}
std::optional<RBArticles> RBAccountDelegate::markArticles(const RBAccountPtr&, const RBArticles&, const RBArticleStatusKey&,
                                                          bool, ErrorCompletion c) {
    if (c) laterForBase([c] { c(notSupported()); });
    return std::nullopt;
}

}  // namespace lunvex::accounts
