#pragma once
// The kit's query strings: percent-escaping in a chosen string encoding,
// field/value pairs and the flattening of nested dictionaries, lists and sets
// ("a[b]=1", "a[]=1").
//
// Sets have no value type of their own: a pf::Value object of class
// QXQueryStringSet stands for one.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/charset/Encoding.h"
#include "foundation/object/Object.h"
#include "foundation/value/Value.h"

namespace yw {

class QXQueryStringPair {
public:
    QXQueryStringPair(pf::Value field, pf::Value value, pf::StringEncoding encoding)
        : field(std::move(field)), value(std::move(value)), encoding(encoding) {}
    static QXQueryStringPair initWithField(pf::Value field, pf::Value value, pf::StringEncoding encoding) {
        return QXQueryStringPair(std::move(field), std::move(value), encoding);
    }

    pf::Value field;
    pf::Value value;  // null: none
    pf::StringEncoding encoding = 4;

    // "field=value", escaped in the pair's encoding; the field alone without a value.
    std::string URLEncodedStringValue() const;
};

// An unordered set of values for the query-string builder.
class QXQueryStringSet : public pf::Object {
public:
    explicit QXQueryStringSet(pf::Array elements) : elements(std::move(elements)) {}
    std::string className() const override { return "NSSet"; }
    pf::Array elements;
};

// The text form of a value as the query string writes it (a number's
// decimal form, a string itself, "1"/"0" for booleans).
std::string QXQueryStringTextForm(const pf::Value& value);

std::string QXPercentEscapedStringFromString(const std::string& string, pf::StringEncoding encoding);
std::vector<QXQueryStringPair> QXQueryStringPairsFromKeyAndValue(const std::optional<pf::Value>& key,
                                                                 const pf::Value& value, pf::StringEncoding encoding);
std::vector<QXQueryStringPair> QXQueryStringPairsFromDictionary(const pf::Dictionary& dictionary,
                                                                pf::StringEncoding encoding);
// nullopt when the parameters are neither a dictionary nor a list, or a list yields nothing.
std::optional<std::string> QXQueryStringFromParameters(const pf::Value& parameters, pf::StringEncoding encoding);

}  // namespace yw
