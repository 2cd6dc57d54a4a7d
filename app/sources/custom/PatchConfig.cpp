#include "app/sources/custom/PatchConfig.h"

#include "YWKit/Category/NS_Category/NSURL+QXCommon.h"

namespace lunvex {

std::string PARSERTypeString(std::int64_t code) {
    switch (code) {
        case 0: return "html";
        case 1: return "json";
        case 2: return "xml";
        case 3: return "text";
        default: return "undefine";
    }
}

namespace patch_config_detail {
pf::Value textOrNull(const std::optional<std::string>& s) { return s ? pf::Value(*s) : pf::Value(); }
}  // namespace patch_config_detail

std::optional<pf::Dictionary> AddOptionFromUserConfig(const PatchConfig& config) {
    namespace d = patch_config_detail;
    if (!config.url) return std::nullopt;
    auto url = yw::URLWithCommonString(std::string_view(*config.url));
    if (!url) return std::nullopt;
    auto scheme = url->scheme().value_or("");
    for (auto& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (scheme != "http" && scheme != "https") return std::nullopt;
    std::string parserType = PARSERTypeString(config.request ? config.request->type : config.type);
    pf::Dictionary site{{"url", pf::Value(url->absoluteString())},
                        {"ua", d::textOrNull(config.agent)},
                        {"conftype", pf::Value(static_cast<long long>(config.conftype))},
                        {"sitetype", pf::Value(3)},
                        {"content_descType", pf::Value(0)},
                        {"requestName", config.request ? pf::Value(config.request->alias) : pf::Value()},
                        {"patch", d::textOrNull(config.script)},
                        {"parser", d::textOrNull(config.condition)},
                        {"parsertype", pf::Value(parserType)}};
    return pf::Dictionary{{"url", pf::Value(url->absoluteString())},
                          {"title", d::textOrNull(config.name)},
                          {"ua", d::textOrNull(config.agent)},
                          {"conftype", pf::Value(static_cast<long long>(config.conftype))},
                          {"sitetype", pf::Value(3)},
                          {"origin", pf::Value(4)},
                          {"otherInfo", pf::Value(pf::Dictionary{{"defaultSiteInfo", pf::Value(std::move(site))}})}};
}

}  // namespace lunvex
