#pragma once
// QXICURegex: a holder of a list of pattern texts.
#include <optional>
#include <string>
#include <vector>

namespace yw {

class QXICURegex {
public:
    QXICURegex() = default;
    explicit QXICURegex(std::optional<std::vector<std::string>> patterns) : list(std::move(patterns)) {}

    // Every pattern wrapped into one capture group; nullopt when list is.
    std::optional<std::vector<std::string>> addGroupRegexs() const;
    const std::optional<std::vector<std::string>>& regexs() const { return list; }

    std::optional<std::vector<std::string>> list;
};

}  // namespace yw
