#pragma once
// QXCleanTargets: the clean-up operations of other subsystems that the
// clean-up screen runs, one virtual per operation. The shared instance calls
// the subsystems that exist (news database, site database, plug-in centre,
// download, data and image caches); an operation whose owner has not landed
// logs "<operation>: not available" and does nothing. The shell or a test
// may install another instance. Operations run on the clearing task's
// background queue unless their id's table marks them for the main queue.
#include <cstdint>
#include <memory>
#include <string>

namespace lunvex::ui {

class QXCleanTargets {
public:
    virtual ~QXCleanTargets() = default;

    static std::shared_ptr<QXCleanTargets> shared();
    static void setShared(std::shared_ptr<QXCleanTargets> targets);

    // Book manager.
    virtual void bookCleanTempDisk() { notAvailable("BookManager.cleanTempDisk"); }
    virtual void bookCleanDisk() { notAvailable("BookManager.cleanDisk"); }
    // Browser centre.
    virtual void cleanWebUserBrowserImageURLs() { notAvailable("QXBrowserCenter.cleanWebUserBrowserImageURLs"); }
    virtual void cleanHistoryDisk() { notAvailable("QXBrowserCenter.cleanHistoryDisk"); }
    virtual void cleanDownloadFilesDisk() { notAvailable("QXBrowserCenter.cleanDownloadFilesDisk"); }
    virtual void cleanWebCookies() { notAvailable("QXBrowserCenter.cleanWebCookies"); }
    virtual void cleanWebData() { notAvailable("QXBrowserCenter.cleanWebData"); }
    virtual void cleanRSSFuzzySearchResult() { notAvailable("QXBrowserCenter.cleanRSSFuzzySearchResult"); }
    virtual void cleanWebUserNameAndPwd() { notAvailable("QXBrowserCenter.cleanWebUserNameAndPwd"); }
    virtual void removeAllWebVideoURLCaches() { notAvailable("QXBrowserCenter.removeAllWebVideoURLCaches"); }
    virtual void removeAllPlug() { notAvailable("QXBrowserCenter.removeAllPlug"); }
    virtual void cleanInputHistory() { notAvailable("QXBrowserCenter.cleanInputHistory"); }
    // Plug-in centre.
    virtual void clearRunGrlobalObjectAllHistory();
    virtual void plugClearCacheData();
    // Site database.
    virtual void cleanMemoryURLSiteMapsCache();
    // Caches.
    virtual void webRequestDownloadCacheClearAll();
    virtual void dataCacheRemoveAllHttpCache();
    virtual void imageCacheCleanAll();
    // News database: the easy cache, and the duplicate clean-up's count.
    virtual void newsCleanEasyCache();
    virtual std::int64_t synDeleteDuplicateTitleArticle();
    // Source manager.
    virtual void synCleanArticleOneMomthAgoCache() { notAvailable("RBSourceManager.synCleanArticleOneMomthAgoCache"); }
    // System search.
    virtual void removeAllRssSourceFromCSSearch() { notAvailable("RSpotlightCenter.removeAllRssSourceFromCSSearch"); }

protected:
    static void notAvailable(const std::string& operation);
};

}  // namespace lunvex::ui
