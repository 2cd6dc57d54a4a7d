#pragma once
// The answering side of reader navigation that the article lists share: a
// completion wrapped as a plain (model, state) answer, answers sent later on
// the utility queue (those that follow a row removal), and matching an
// article by its id.
#include <cstdint>
#include <functional>

#include "app/feeds/model/QXEModel.h"
#include "app/ui/articles/model/RBLMSection.h"
#include "app/ui/sources/home/RBReaderNavigation.h"
#include "corvik/QXDispatch.h"

namespace lunvex::ui::reader_navigation {

using Answer = std::function<void(const shell::RBReadModelPtr&, std::int64_t)>;

inline Answer answerOf(RBReaderNavigationCompletion completion) {
    return [completion](const shell::RBReadModelPtr& m, std::int64_t state) {
        if (completion) completion(RBReaderNavigationReply{m, state});
    };
}

// Answers that follow a row removal go out on the utility queue.
inline void answerLater(const Answer& answer, shell::RBReadModelPtr m, std::int64_t state) {
    corvik::QXDispatch::ASYN_Task([answer, m, state] { answer(m, state); });
}

inline bool hasNid(const QXEModelPtr& m, std::int64_t nid) {
    auto n = m ? articleNid(*m) : std::nullopt;
    return n && *n == nid;
}

}  // namespace lunvex::ui::reader_navigation
