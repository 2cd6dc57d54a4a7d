#pragma once
// pf::web::ContentFilterStore: content-blocker rule lists compiled by
// WebKit once under an identifier and loaded later without compiling.
// Main thread only; completions run on the main thread.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/error/Error.h"
#include "web/UserContentController.h"

namespace pf::web {

class ContentFilterStore {
public:
    // The store of the data folder (Library/WebKit/ContentFilters).
    static ContentFilterStore& shared();
    explicit ContentFilterStore(const std::string& path);
    ~ContentFilterStore();
    ContentFilterStore(const ContentFilterStore&) = delete;
    ContentFilterStore& operator=(const ContentFilterStore&) = delete;
    const std::string& path() const { return path_; }

    using FilterDone = std::function<void(ContentFilterPtr, std::optional<Error>)>;
    // Compiles the rule JSON and keeps it under the identifier.
    void compile(const std::string& identifier, const std::string& json, FilterDone completion);
    // Loads an earlier compiled list (an error when there is none).
    void load(const std::string& identifier, FilterDone completion);
    void remove(const std::string& identifier, std::function<void(bool)> completion);
    void identifiers(std::function<void(std::vector<std::string>)> completion);

private:
    std::string path_;
    void* store_;
};

}  // namespace pf::web
