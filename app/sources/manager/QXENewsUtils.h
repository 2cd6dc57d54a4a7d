#pragma once
// QXENewsUtils: the texts of three per-source codes (reading mode, browser,
// origin) as the settings pages show them, localised on every call. No state.
#include <cstdint>
#include <string>
#include <vector>

namespace lunvex {

class QXENewsUtils {
public:
    QXENewsUtils() = delete;
    static std::vector<std::string> ReadTypeDescList();
    static std::vector<std::string> BrowserTypeDescList();
    // Indexed by the record's origin codes; codes without a text give "".
    static std::vector<std::string> SourceFromDescList();
    // A code outside its list gives the list's first text.
    static std::string ReadTypeDesc(std::int64_t code);
    static std::string BrowserTypeDesc(std::int64_t code);
    static std::string SourceFromDesc(std::int64_t code);
};

}  // namespace lunvex
