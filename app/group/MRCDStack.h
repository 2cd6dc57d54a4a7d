#pragma once
// The process's default store: one context over one file, opened by the
// first caller and kept for the life of the process. The default context
// and the saving context are the same object.
#include <string>

#include "app/group/MRCDContext.h"

namespace lunvex::group::MRCDStack {

// nullptr until a store was opened.
MRCDContextPtr defaultContext();
inline MRCDContextPtr savingContext() { return defaultContext(); }
// Opens the store at path with the model as the default one, unless a
// default store is open already (then that one stays and is answered).
MRCDContextPtr openDefaultStore(const std::string& path, MRCDModelPtr model, pf::ErrorOut error = nullptr);
// Tests only: forgets the default store so the next open takes another file.
void resetDefaultStoreForTesting();

}  // namespace lunvex::group::MRCDStack
