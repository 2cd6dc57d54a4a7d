#pragma once
// DUZVariable: the request variables: random digit strings, timestamps in the
// lengths web services expect, a formatted date and the signature. Each is
// computed afresh when read; one shared instance serves every site.
#include <mutex>
#include <optional>
#include <string>

#include "app/site/rules/DUZBaseRoot.h"

namespace lunvex {

class DUZVariable : public DUZBaseRoot {
public:
    std::string className() const override { return "DUZVariable"; }
    static std::shared_ptr<DUZVariable> share();

    std::string randomText() const;
    std::string randomText7() const;
    std::string randomZeroToTen() const;
    std::string random2Text() const;
    std::string random3Text() const;
    std::string randomText15() const;
    std::string randomText16() const;
    std::string randomText20() const;
    std::string datetime() const;
    std::string datetime10();
    std::string resettimestamp();
    std::string datetime12() const;
    std::string datetime13() const;
    std::string datetime15() const;
    std::string datetime17() const;
    std::string currentDateFormater() const;
    std::string signature() const;
    std::optional<std::string> timestamp() const;
    void setTimestamp(std::optional<std::string> t);

    pf::Value valueForKey(const std::string& key) const override;
    std::shared_ptr<DUZBaseRoot> copyNode() const override { return std::make_shared<DUZVariable>(); }

private:
    mutable std::mutex mutex_;
    std::optional<std::string> timestamp_;
};

}  // namespace lunvex
