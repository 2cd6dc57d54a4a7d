#pragma once
// Names of the account layer's notifications and their user-information
// keys. They go through the default notification centre on the main thread.
namespace lunvex::accounts {

namespace RBAccountNotification {
inline constexpr const char* UserDidAddAccount = "UserDidAddAccount";
inline constexpr const char* UserDidDeleteAccount = "UserDidDeleteAccount";
inline constexpr const char* AccountRefreshDidBegin = "AccountRefreshDidBegin";
inline constexpr const char* AccountRefreshDidFinish = "AccountRefreshDidFinish";
inline constexpr const char* AccountRefreshProgressDidChange = "AccountRefreshProgressDidChange";
inline constexpr const char* AccountDidDownloadArticles = "AccountDidDownloadArticles";
inline constexpr const char* StatusesDidChange = "StatusesDidChange";
inline constexpr const char* UnreadCountDidChange = "UnreadCountDidChange";
inline constexpr const char* UnreadCountDidInitialize = "UnreadCountDidInitialize";
inline constexpr const char* ChildrenDidChange = "ChildrenDidChange";
inline constexpr const char* DisplayNameDidChange = "DisplayNameDidChange";
inline constexpr const char* DownloadProgressDidChange = "DownloadProgressDidChange";
inline constexpr const char* BatchUpdateDidPerform = "BatchUpdateDidPerform";
inline constexpr const char* AccountStateDidChange = "AccountStateDidChange";
}  // namespace RBAccountNotification

namespace RBAccountUserInfoKey {
inline constexpr const char* account = "account";
inline constexpr const char* newArticles = "newArticles";
inline constexpr const char* updatedArticles = "updatedArticles";
inline constexpr const char* statuses = "statuses";
inline constexpr const char* articles = "articles";
inline constexpr const char* articleIDs = "articleIDs";
inline constexpr const char* webFeeds = "webFeeds";
}  // namespace RBAccountUserInfoKey

}  // namespace lunvex::accounts
