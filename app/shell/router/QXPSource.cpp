#include "app/shell/router/QXPSource.h"

namespace lunvex::shell {

QXPSourcePtr QXPSource::initStartWebSource(RBReadModelPtr model) {
    auto source = std::make_shared<QXPSource>();
    source->model_ = std::move(model);
    return source;
}

void QXPSource::option(std::int64_t option, Answer answer) {
    if (options_) options_(*this, option, std::move(answer));
}

}  // namespace lunvex::shell
