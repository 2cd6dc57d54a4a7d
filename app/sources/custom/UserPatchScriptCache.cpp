#include "app/sources/custom/UserPatchScriptCache.h"

#include "app/sources/custom/UserPatchFiles.h"
#include "foundation/dispatch/DispatchQueue.h"

namespace lunvex {

void UserPatchScriptCache::clear() {
    script_.reset();
    scriptDoc_.reset();
    requests.clear();
}

void UserPatchScriptCache::asynLoadDoc(const PatchConfig& config, std::function<void()> before,
                                       std::function<void(UserPatchDocumentPtr)> completion) {
    std::weak_ptr<UserPatchScriptCache> weak = weak_from_this();
    std::optional<std::string> name = config.script;
    pf::DispatchQueue::main()->async([weak, name, before = std::move(before), completion = std::move(completion)] {
        auto self = weak.lock();
        if (!self) return;
        if (name && self->script_ == name && self->scriptDoc_) {
            if (completion) completion(self->scriptDoc_);
            return;
        }
        if (before) before();
        self->clear();
        pf::DispatchQueue::global(pf::QoS::Utility)->async([weak, name, completion] {
            UserPatchDocumentPtr doc;
            if (name)
                if (auto text = readUserPatchScript(*name)) {
                    doc = UserPatchDocument::parse(*text);
                    if (doc && !doc->isValidUserPatch()) doc.reset();
                }
            pf::DispatchQueue::main()->async([weak, name, doc, completion] {
                auto self = weak.lock();
                if (!self) return;
                if (doc) {
                    self->script_ = name;
                    self->scriptDoc_ = doc;
                }
                if (completion) completion(doc);
            });
        });
    });
}

}  // namespace lunvex
