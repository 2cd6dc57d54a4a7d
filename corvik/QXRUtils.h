#pragma once
// Right-to-left layout test over the user's first preferred language.
#include <optional>
#include <string>
#include <vector>

namespace corvik {

// The user's preferred languages, most preferred first: the list set with
// setPreferredLanguages when there is one, otherwise LANGUAGE (a colon list),
// then LC_ALL, LC_MESSAGES and LANG, with codeset and modifier removed
// ("he_IL.UTF-8@x" gives "he_IL"). Empty when none is set.
std::vector<std::string> preferredLanguages();
// Replaces the list read from the environment; nullopt goes back to it.
void setPreferredLanguages(std::optional<std::vector<std::string>> languages);

// True when the first preferred language is Arabic or Hebrew: "ar" or "he",
// or beginning with "ar-", "he-", "ar_" or "he_".
bool IsRTLLanguage();

}  // namespace corvik
