#pragma once
// The reader's page source: the browser's page source with a read model as
// its web source. The router makes it, the reader shows it, and the list the
// reader came from answers its previous, next and delete options (a fetch
// of the page source). Main thread, except the answers, which may arrive on
// any queue.
#include <cstdint>
#include <functional>
#include <memory>

#include "app/shell/router/RBReadModel.h"
#include "app/ui/browser/QXPSource.h"

namespace lunvex::shell {

// A read model as a web source: its readiness and loads are the model's;
// the reader builds the article page itself, so the source holds no page
// HTML and gives no title of its own.
class RBReadModelWebSource : public browser::QXPBaseWebSource {
public:
    static std::shared_ptr<RBReadModelWebSource> make(RBReadModelPtr model);
    explicit RBReadModelWebSource(RBReadModelPtr model) : model_(std::move(model)) {}
    const RBReadModelPtr& readModel() const { return model_; }

    // Always off the main thread: the model's loads query the database.
    void asyn(bool asynchronous, long type) override;
    bool readyDataFinished(long type) const override;
    bool shouldUseOptionData(long type) const override;
    bool havePageHtml() const override;
    // The article page talks to the application through the bridge.
    bool enableWebJSSKD() const override { return true; }
    long webOpenType() const override;
    std::optional<pf::URL> webURL() const override;
    void tryAddModelAccess() override;

private:
    RBReadModelPtr model_;
};

// The answer to a reader's option: (model or null, code): 0 a model
// follows, 1 none that way, -9 and 2 none left after a deletion, 2 without
// a model also while an earlier option is still under way.
using RBReaderAnswer = std::function<void(const RBReadModelPtr& model, std::int64_t code)>;
// (the model shown now, option: 0 previous, 1 next, 2 delete the current
// article and move on, answer).
using RBReaderOptions = std::function<void(const RBReadModelPtr& shown, std::int64_t option, RBReaderAnswer answer)>;

// A page source starting with the model.
browser::QXPSourcePtr readerSource(RBReadModelPtr model);
// The read model of a web source, or null.
RBReadModelPtr readModelOf(const browser::WebSourcePtr& source);
// The read model the source shows now (its stand-by web source, else its
// current one), or null.
RBReadModelPtr lastReadMode(const browser::QXPSourcePtr& source);
// The owner's options: asked on the main queue with the model shown now;
// a model answered becomes the fetched web source, the code its state.
void setReaderOptions(const browser::QXPSourcePtr& source, RBReaderOptions options);

// What the router asks of a reader screen (an RBScreen of the class
// "RBWebViewController").
class RBReaderScreen {
public:
    virtual ~RBReaderScreen() = default;
    virtual const browser::QXPSourcePtr& source() const = 0;
    virtual void setSource(browser::QXPSourcePtr source) = 0;
    virtual void resetToSource(browser::QXPSourcePtr source) = 0;
    virtual void showTempSource(browser::QXPSourcePtr source) = 0;
    // Its page is still loading.
    virtual bool isLoadingFlag() const = 0;
};

}  // namespace lunvex::shell
