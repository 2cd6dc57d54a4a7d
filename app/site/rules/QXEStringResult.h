#pragma once
// QXEStringResult: the value of one evaluated rule path: its text, whether the
// path's match test failed, a structured value and the objects the text depends on.
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "foundation/value/Value.h"

namespace lunvex {

class QXEStringResult {
public:
    static QXEStringResult NULLResult() { return QXEStringResult(); }

    bool notMatch() const { return notMatch_; }
    void setNotMatch(bool flag) {
        std::lock_guard<std::mutex> lock(mutex_);
        notMatch_ = flag;
    }
    const std::string& string() const { return string_; }
    void setString(std::string s) { string_ = std::move(s); }
    const pf::Value& obj() const { return obj_; }
    // Only lists and dictionaries are kept.
    void setObj(pf::Value v) { obj_ = (v.isArray() || v.isDictionary()) ? std::move(v) : pf::Value(); }

    void appendString(const std::optional<std::string>& text);
    std::optional<std::string> validString() const;
    std::int64_t integerValue() const;
    std::vector<pf::Value>& dependList();
    std::size_t dependListcount() const { return depend_ ? depend_->size() : 0; }
    bool hasDependList() const { return depend_.has_value(); }

    QXEStringResult() = default;
    QXEStringResult(const QXEStringResult& o) : notMatch_(o.notMatch_), string_(o.string_), obj_(o.obj_), depend_(o.depend_) {}
    QXEStringResult& operator=(const QXEStringResult& o) {
        notMatch_ = o.notMatch_;
        string_ = o.string_;
        obj_ = o.obj_;
        depend_ = o.depend_;
        return *this;
    }

private:
    std::mutex mutex_;
    bool notMatch_ = false;
    std::string string_;
    pf::Value obj_;
    std::optional<std::vector<pf::Value>> depend_;
};

}  // namespace lunvex
