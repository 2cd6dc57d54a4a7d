#pragma once
// QXLanguage: the user's preferred languages.
#include <optional>
#include <string>

#include "foundation/value/Value.h"

namespace yw {

class QXLanguage {
public:
    // The first preferred language tag ("en-GB"); empty when there is none.
    static std::string getSystemLanguage();
    // The "AppleLanguages" list of the standard defaults; when the defaults hold
    // none, the session's language settings (LANGUAGE, LC_ALL, LC_MESSAGES, LANG)
    // as language tags. Nothing when neither has any.
    static std::optional<pf::Array> getAllLanguages();
};

}  // namespace yw
