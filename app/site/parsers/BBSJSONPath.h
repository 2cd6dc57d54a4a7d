#pragma once
// The JSON path language of the JSON rule parser: "/"-separated steps with
// the selectors "*", "(latest)", "(last)", "(all)", list indexes and the
// name:value filter, evaluated over parsed JSON values.
#include <cstdint>
#include <string>

#include "foundation/value/Value.h"

namespace lunvex {

class BBSJSONPath {
public:
    // The value the path selects in the container; a path that does not
    // begin with "/" selects the container itself.
    static pf::Value objectForPath(const std::string& path, const pf::Value& container, std::int64_t wrapIndex);
    // One step applied to a container.
    static pf::Value objectForPathKey(const std::string& step, const pf::Value& container);
    // objectForPath with a number turned into its text.
    static pf::Value commonObjectForPath(const std::string& path, const pf::Value& container, std::int64_t wrapIndex);
    // The JSON value found in a text (the text itself, or an assignment or call around it); null when none.
    static pf::Value jsonValueInText(const std::string& text);
};

}  // namespace lunvex
