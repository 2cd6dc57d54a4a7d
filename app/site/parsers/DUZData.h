#pragma once
// DUZData: one downloaded page on its way from the download base to a rule
// parser: the bytes, what is known of their charset, and the text decoded
// from them on first use. Also carries text that is already known.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/error/Error.h"
#include "foundation/object/Object.h"
#include "foundation/value/Data.h"

namespace lunvex {

inline constexpr const char* kDUZDataErrorDomain = "DUZDataDomain";

class DUZData : public pf::Object {
public:
    std::string className() const override { return "DUZData"; }

    // The background page simulation's conversion (bytes, base URL, declared
    // charset, agent) → text; it fills this hook when it exists. Until then
    // nothing is simulated.
    using SimulationHook = std::function<std::optional<std::string>(const pf::Data&, const std::optional<std::string>& baseURL,
                                                                    const std::optional<std::string>& encoder, std::int32_t agent)>;
    static void setSimulationHook(SimulationHook hook);

    static std::shared_ptr<DUZData> dataFromNSData(const std::optional<pf::Data>& bytes, const std::optional<std::string>& baseURL,
                                                   const std::optional<std::string>& encoder,
                                                   const std::optional<std::vector<std::string>>& charsets, bool decodeSimulate,
                                                   std::int32_t agent = -1);
    static std::shared_ptr<DUZData> dataFromNSData(const std::optional<pf::Data>& bytes, const std::optional<std::string>& encoder,
                                                   const std::optional<std::vector<std::string>>& charsets, bool decodeSimulate,
                                                   std::int32_t agent = -1) {
        return dataFromNSData(bytes, std::nullopt, encoder, charsets, decodeSimulate, agent);
    }

    const std::optional<pf::Data>& data() const { return data_; }
    // A different buffer sets isChanged and clears isConvert; the decoded text stays.
    void setData(const std::optional<pf::Data>& bytes);
    std::optional<std::string> encoder;
    std::optional<std::vector<std::string>> charsets;
    bool shouldSimulate = false;
    std::int32_t simulateAgent = -1;
    std::optional<std::string> baseURL;
    bool isChanged() const { return isChanged_; }
    bool isConvert() const { return isConvert_; }

    // The decoded text; nothing when no charset gives text (see lastError).
    std::optional<std::string> html();
    void setHtml(std::optional<std::string> text) { html_ = std::move(text); }
    // Why the last conversion gave no text.
    const std::optional<pf::Error>& lastError() const { return lastError_; }
    // The charset name that decoded the text ("" when it came as text).
    const std::optional<std::string>& decodedCharset() const { return decodedCharset_; }

    // The bytes for a parser that loads bytes itself, and the charset to load them under.
    std::optional<pf::Data> forceData(std::optional<std::string>* charset);

    // One decoding by name; the Chinese names read as GB18030, their superset.
    static std::optional<std::string> decodeWithName(const pf::Data& bytes, const std::string& name);

private:
    std::optional<pf::Data> data_;
    std::optional<std::string> html_;
    std::optional<pf::Error> lastError_;
    std::optional<std::string> decodedCharset_;
    bool isChanged_ = false;
    bool isConvert_ = false;
};

}  // namespace lunvex
