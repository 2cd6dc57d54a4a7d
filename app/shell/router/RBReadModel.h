#pragma once
// What the router needs of the model a reader is given: the article's
// address, how it opens, the news article it stands for, and its options.
// The reading views bring the models themselves. Thread-safe as its
// implementations are.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "foundation/object/Object.h"

namespace lunvex::shell {

class RBReadModel;
using RBReadModelPtr = std::shared_ptr<RBReadModel>;

class RBReadModel : public pf::Object {
public:
    std::string className() const override { return "RBReadModel"; }
    virtual std::string webURL() const = 0;
    // -1 nothing can be shown, 2 the in-app browser view, 3 the system
    // browser, anything else the in-app reader.
    virtual std::int64_t webOpenType() const = 0;
    // The news article's id; none for an account article.
    virtual std::optional<std::int64_t> qxemode() const = 0;
    // Shown without replacing the reader's own source.
    virtual bool tempSource() const { return false; }
    // The article was opened outside the reader.
    virtual void tryAddModelAccess() {}
    // Option 3 deletes the article; the response gets the model, the option
    // and the result.
    using OptionResponse = std::function<void(const RBReadModelPtr& model, std::int64_t option, std::int64_t result)>;
    virtual void tryOption(std::int64_t option, OptionResponse response) = 0;
    // The data parts of the page a reader shows (0 the content, 1 the
    // downloaded page, 2 the extracted text): starts a load of a part, answers
    // whether it is ready and whether the reader should use it. A model
    // without parts is always ready and has none to use.
    virtual void asynReadyData(bool asynchronous, std::int64_t part) { (void)asynchronous, (void)part; }
    virtual bool readyDataFinishedFor(std::int64_t part) const { return (void)part, true; }
    virtual bool shouldUseOptionData(std::int64_t part) const { return (void)part, false; }
    virtual bool havePageHtml() const { return false; }
};

}  // namespace lunvex::shell
