#pragma once
// The source a reader shows: the read model it shows at present and the
// block that answers its previous, next and delete options. Main thread,
// except the answers, which may arrive on any queue.
#include <cstdint>
#include <functional>
#include <memory>

#include "app/shell/router/RBReadModel.h"

namespace lunvex::shell {

class QXPSource;
using QXPSourcePtr = std::shared_ptr<QXPSource>;

class QXPSource : public pf::Object {
public:
    // (model or null, code): 0 a model follows, 1 none that way, -9 and 2
    // none left after a deletion.
    using Answer = std::function<void(const RBReadModelPtr& model, std::int64_t code)>;
    // Options: 0 previous, 1 next, 2 delete the current article and move on.
    using OptionsBlock = std::function<void(QXPSource& source, std::int64_t option, Answer answer)>;

    static QXPSourcePtr initStartWebSource(RBReadModelPtr model);
    std::string className() const override { return "QXPSource"; }

    const RBReadModelPtr& lastReadMode() const { return model_; }
    void setLastReadMode(RBReadModelPtr model) { model_ = std::move(model); }
    void setOptionWebSource(OptionsBlock block) { options_ = std::move(block); }
    // The reader asks; without an options block nothing answers.
    void option(std::int64_t option, Answer answer);

private:
    RBReadModelPtr model_;
    OptionsBlock options_;
};

// What the router asks of a reader screen (an RBScreen of the class
// "RBWebViewController").
class RBReaderScreen {
public:
    virtual ~RBReaderScreen() = default;
    virtual const QXPSourcePtr& source() const = 0;
    virtual void setSource(QXPSourcePtr source) = 0;
    virtual void resetToSource(QXPSourcePtr source) = 0;
    virtual void showTempSource(QXPSourcePtr source) = 0;
    // Its page is still loading.
    virtual bool isLoadingFlag() const = 0;
};

}  // namespace lunvex::shell
