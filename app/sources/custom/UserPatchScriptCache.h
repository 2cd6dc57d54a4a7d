#pragma once
// The script cache of the custom feed builder: the parsed document of the
// selected script and the requests read from it. asynLoadDoc reads and parses
// the file on the utility queue; the cache changes only on the main queue.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/sources/custom/PatchConfig.h"
#include "app/sources/custom/UserPatchDocument.h"

namespace lunvex {

class UserPatchScriptCache : public std::enable_shared_from_this<UserPatchScriptCache> {
public:
    static std::shared_ptr<UserPatchScriptCache> make() { return std::make_shared<UserPatchScriptCache>(); }

    // The completion gets the document of config's script, or none (no file,
    // no text, not XML, or no parser condition). Both blocks run on the main
    // queue; a second load of a cached script runs no before-block.
    void asynLoadDoc(const PatchConfig& config, std::function<void()> before,
                     std::function<void(UserPatchDocumentPtr)> completion);
    // Main queue only.
    void clear();
    std::optional<std::string> script() const { return script_; }
    UserPatchDocumentPtr scriptDoc() const { return scriptDoc_; }
    std::vector<PatchRequest> requests;

private:
    std::optional<std::string> script_;
    UserPatchDocumentPtr scriptDoc_;
};

}  // namespace lunvex
