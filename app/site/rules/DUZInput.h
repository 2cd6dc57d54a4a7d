#pragma once
// DUZInput: one named value of a site request: a query or form parameter, a
// header, a body field or an upload entry. Names and values may be plain
// text, rule function strings or named site functions; values may be
// transformed (MD5, Base64, escapes, date text) before they are sent.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/site/rules/DUZBaseRoot.h"

namespace lunvex {

class DUZFunction;

class DUZInput : public DUZBaseRoot {
public:
    std::string className() const override { return "DUZInput"; }
    std::vector<std::string> archiveSuperclasses() const override { return {"DUZBaseRoot"}; }

    std::optional<std::string> plainName;  // `name` as read from the element
    std::optional<std::string> rawValue;   // `value` as written (read back by srcvalue)
    std::shared_ptr<DUZFunction> function;
    std::int64_t extend = 0;
    std::optional<std::string> nameValue;
    std::shared_ptr<DUZFunction> nameFunction;
    bool force = false;
    std::optional<std::string> defaultValue;

    static std::shared_ptr<DUZInput> inputWithElement(const pf::xml::ElementPtr& element, const std::shared_ptr<QXSite>& site);

    std::optional<std::string> name() const;
    // The value to send: a text, a number's text, or null.
    pf::Value value() const;
    const std::optional<std::string>& srcvalue() const { return rawValue; }
    pf::Value extendResult(const pf::Value& value) const;
    bool isEqual(const DUZInput& other) const;

    void setBeto(const pf::ObjectPtr& beto) override;
    std::shared_ptr<DUZBaseRoot> copyNode() const override;
    std::shared_ptr<DUZInput> copyInput() const;
    void encodeWithCoder(pf::Coder& coder) const override;
    static pf::ObjectPtr initWithCoder(pf::Coder& coder);

protected:
    void siteSetTo(const std::shared_ptr<QXSite>& site) override;
    void thisBetoSetTo(const pf::ObjectPtr& object) override;
    void resetPathVariables(const pf::Dictionary& variables) override;
};

}  // namespace lunvex
