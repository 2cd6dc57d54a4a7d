#pragma once
// The reader's source over a list's navigation block: the reader's options
// (0 previous, 1 next, 2 delete and move on) become the list's actions and
// its answer's state is the code the reader reacts to.
#include "app/shell/router/RBReaderSource.h"
#include "app/ui/sources/home/RBReaderNavigation.h"

namespace lunvex::reader {

inline browser::QXPSourcePtr readerSourceWithNavigation(shell::RBReadModelPtr model, ui::RBReaderNavigationBlock navigation) {
    auto source = shell::readerSource(std::move(model));
    shell::setReaderOptions(source, [navigation](const shell::RBReadModelPtr& shown, std::int64_t option,
                                                 shell::RBReaderAnswer answer) {
        const auto action = ui::readerNavigationActionFromDirection(option);
        if (!navigation || action == ui::RBReaderNavigationAction::None) {
            if (answer) answer(nullptr, ui::kRBReaderNavigationNone);
            return;
        }
        navigation(shown, action, [answer](const ui::RBReaderNavigationReply& reply) {
            if (answer) answer(reply.model, reply.state);
        });
    });
    return source;
}

}  // namespace lunvex::reader
