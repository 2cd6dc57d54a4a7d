#pragma once
// What a list and the reader say to each other while the reader steps
// through the list's articles: the reader asks for the article before or
// after the one it shows, or tells that it deleted the one it shows and
// wants the next; the list answers with the read model to show and a state.
// The home search results, the folder contents and the article lists all
// answer through this one type. The reader calls off the main thread; the
// list answers on any thread, exactly once.
#include <cstdint>
#include <functional>

#include "app/shell/router/RBReadModel.h"

namespace lunvex::ui {

enum class RBReaderNavigationAction : std::int64_t {
    Previous = 0,
    Next = 1,
    // The shown article was deleted: answer its neighbour, the next first.
    DeleteAndMove = 2,
    None = 3,
};

// The states of an answer.
enum RBReaderNavigationState : std::int64_t {
    kRBReaderNavigationFound = 0,
    kRBReaderNavigationNone = 1,        // nothing in that direction
    kRBReaderNavigationCannot = 2,      // the list cannot answer now
    kRBReaderNavigationFailed = -1,
    kRBReaderNavigationNotInList = -9,  // the current article is not in the list
};

struct RBReaderNavigationReply {
    shell::RBReadModelPtr model;  // null unless found
    std::int64_t state = kRBReaderNavigationNone;
};

using RBReaderNavigationCompletion = std::function<void(const RBReaderNavigationReply& reply)>;
using RBReaderNavigationBlock = std::function<void(const shell::RBReadModelPtr& current,
                                                   RBReaderNavigationAction action,
                                                   RBReaderNavigationCompletion completion)>;

// The router's direction (1 next, 0 previous, -1 the current one left the
// list) as an action; anything else is none.
inline RBReaderNavigationAction readerNavigationActionFromDirection(std::int64_t direction) {
    switch (direction) {
        case 0: return RBReaderNavigationAction::Previous;
        case 1: return RBReaderNavigationAction::Next;
        case -1:
        case 2: return RBReaderNavigationAction::DeleteAndMove;
        default: return RBReaderNavigationAction::None;
    }
}

}  // namespace lunvex::ui
