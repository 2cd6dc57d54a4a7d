#pragma once
// QXEWebExternalURLManager: the remembered answers to "open this link in
// another application?", per exact URL, per site path and per scheme, kept
// in "allowExternalOpenURLList" of the configuration folder. Answers: 1 open
// without asking, -1 never open and never ask, 0 ask. The browser's own and
// common schemes are never remembered. Any thread; a change and its save are
// not atomic together (the last whole-list write wins).
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "YWKit/QXUtils/QXSAFEList.h"
#include "foundation/url/URL.h"

namespace lunvex::browser {

class QXEWebExternalURLManager {
public:
    // The one manager of the process.
    static QXEWebExternalURLManager& mg();

    // The entries {"u": key, "f": answer}, loaded from the file on first use.
    std::shared_ptr<yw::QXSAFEList> externalOpenURLList();
    void setExternalOpenURLList(std::shared_ptr<yw::QXSAFEList> list);
    // Writes the loaded list (atomically); false when not loaded or the write failed.
    bool saveToCache();
    static bool SaveExternalOpenURLList();
    // Drops the in-memory list; the next use reads the file again.
    void cleanMemoryToCache();
    static void ClearExternalOpenURLListMemory();
    // Removes the entries of one key and saves (the settings screen's delete).
    static void RemoveExternalOpenURLString(const std::string& key);

    // Stores an answer for a key string in memory; true when the list changed.
    bool qxe_setExternalOpenURLString(const std::optional<std::string>& key, long allow);
    static bool qxe_externalOpenURLSchemeWhiteList(const std::string& scheme);
    long qxe_externalOpenURLStringFlag(const std::string& key);

    // Scope 3: the exact URL; 2: also its site path; 0 and 1: also its scheme.
    // Saves and answers true when anything changed.
    bool setExternalOpenURL(const pf::URL& url, long scope, long allow);
    // The answer for a URL: its exact form, else its site path, else its scheme.
    long externalOpenURLFlag(const pf::URL& url);

    // The file of the list.
    static std::string cachePath();

private:
    QXEWebExternalURLManager() = default;
    std::shared_ptr<yw::QXSAFEList> loadedList();
    static std::shared_ptr<yw::QXSAFEList> getCache();

    std::mutex mutex_;  // guards list_ (the pointer)
    std::shared_ptr<yw::QXSAFEList> list_;
};

}  // namespace lunvex::browser
