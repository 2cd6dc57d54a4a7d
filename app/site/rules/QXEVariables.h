#pragma once
// Rule variables: generated random and time values (QXEVariables), the
// variables of one parser run (QXELocalVariables, under "local" in the run
// variables) and the run-global variables of a plug-in name space
// (QXESuperGlobalVariables). Templates read them by name through valueForKey.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "app/site/rules/QXRunVariables.h"
#include "foundation/archive/Coder.h"
#include "foundation/object/Object.h"
#include "foundation/value/Value.h"

namespace lunvex {

class QXEVariables : public pf::Object, public pf::Coding {
public:
    std::string className() const override { return "QXEVariables"; }
    std::string signature;
    QXRunVariables& others() const;

    std::string randomZeroToTen() const;
    std::string randomText() const;
    std::string random3Text() const;
    std::string randomText7() const;
    std::string randomText15() const;
    std::string randomText16() const;
    std::string randomText20() const;
    std::string datetime() const;
    std::string datetime12() const;
    std::string datetime13() const;
    std::string datetime10() const;
    void start() {}
    void end() {}

    pf::Value valueForKey(const std::string& key) const override;
    void encodeWithCoder(pf::Coder& coder) const override;
    static pf::ObjectPtr initWithCoder(pf::Coder& coder);
    virtual std::shared_ptr<QXEVariables> copyVariables() const;

protected:
    void decodeBase(pf::Coder& coder);
    mutable std::shared_ptr<QXRunVariables> others_;
};

class QXESuperGlobalVariables : public QXEVariables {
public:
    std::string className() const override { return "QXESuperGlobalVariables"; }
    std::vector<std::string> archiveSuperclasses() const override { return {"QXEVariables"}; }
    QXRunVariables& web() const;
    pf::Value valueForKey(const std::string& key) const override;
    void encodeWithCoder(pf::Coder& coder) const override;
    static pf::ObjectPtr initWithCoder(pf::Coder& coder);
    std::shared_ptr<QXEVariables> copyVariables() const override;

private:
    mutable std::shared_ptr<QXRunVariables> web_;
};

class QXELocalVariables : public QXEVariables {
public:
    std::string className() const override { return "QXELocalVariables"; }
    std::vector<std::string> archiveSuperclasses() const override { return {"QXEVariables"}; }

    std::string requesturl;
    std::optional<std::string> url() const;
    // Fills urlparam from the address (under the object's lock).
    void setUrl(const std::optional<std::string>& url);
    pf::Dictionary& urlparam();
    void setURLV(const pf::Value& value, const std::string& key);
    pf::Dictionary requestheader;
    pf::Dictionary requestparams;
    std::weak_ptr<pf::Object> vobject;
    pf::Dictionary cookies;
    pf::Dictionary allcookies;
    std::string cookie;
    std::uint64_t idx = 0;
    std::uint64_t deep = 0;
    pf::Date date() const;
    pf::Dictionary& jsothers();
    pf::Value storage;
    std::shared_ptr<QXESuperGlobalVariables> browser;
    pf::Value response;

    std::int64_t loadingpage() const;
    std::int64_t child_loadingpage() const;
    std::uint64_t currentsid() const { return idx + 1; }

    pf::Value valueForKey(const std::string& key) const override;
    static pf::ObjectPtr initWithCoder(pf::Coder& coder);
    std::shared_ptr<QXEVariables> copyVariables() const override;

private:
    mutable std::mutex urlMutex_;
    std::optional<std::string> url_;
    pf::Dictionary urlparam_;
    mutable std::optional<pf::Date> date_;
    std::optional<pf::Dictionary> jsothers_;
};

}  // namespace lunvex
