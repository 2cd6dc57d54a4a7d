#pragma once
// pf::Data: an owned run of bytes (the platform's data type).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pf {

class Data : public std::vector<std::uint8_t> {
public:
    using std::vector<std::uint8_t>::vector;
    Data() = default;
    Data(std::vector<std::uint8_t> bytes) : std::vector<std::uint8_t>(std::move(bytes)) {}
    explicit Data(std::string_view bytes) : std::vector<std::uint8_t>(bytes.begin(), bytes.end()) {}
    static Data fromString(std::string_view bytes) { return Data(bytes); }
    std::string toString() const { return std::string(begin(), end()); }
    std::string_view view() const { return {reinterpret_cast<const char*>(data()), size()}; }
};

}  // namespace pf
