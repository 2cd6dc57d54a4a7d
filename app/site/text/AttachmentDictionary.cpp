#include "app/site/text/AttachmentDictionary.h"

namespace lunvex {

pf::Value ATT_INFO_Title(const pf::Dictionary& d) { return d.get("t"); }
pf::Value ATT_INFO_Text(const pf::Dictionary& d) { return d.get("tt"); }
pf::Value ATT_INFO_from(const pf::Dictionary& d) { return d.get("f"); }
std::int64_t ATT_INFO_type(const pf::Dictionary& d) {
    const pf::Value* v = d.find("a");
    return v && !v->isNull() ? v->integerValue() : -1;
}
pf::Value ATT_INFO_Url(const pf::Dictionary& d) { return d.get("u"); }
pf::Value ATT_INFO_LocalName(const pf::Dictionary& d) { return d.get("ln"); }
pf::Value ATT_INFO_BundleId(const pf::Dictionary& d) { return d.get("bid"); }
pf::Value ATT_INFO_FUrl(const pf::Dictionary& d) { return d.get("i"); }
pf::Value ATT_INFO_PhoneNumber(const pf::Dictionary& d) { return d.get("p"); }
bool ATT_INFO_OutWebOpen(const pf::Dictionary& d) { return d.get("owo").boolValue(); }
pf::Value ATT_INFO_width(const pf::Dictionary& d) { return d.get("s_w"); }
pf::Value ATT_INFO_height(const pf::Dictionary& d) { return d.get("s_h"); }
pf::Value ATT_INFO_DependId(const pf::Dictionary& d) { return d.get("id"); }

void setATT_INFO_Title(pf::Dictionary& d, const pf::Value& v) { d.set("t", v); }
void setATT_INFO_Text(pf::Dictionary& d, const pf::Value& v) { d.set("tt", v); }
void setATT_INFO_from(pf::Dictionary& d, const pf::Value& v) { d.set("f", v); }
void setATT_INFO_ATT(pf::Dictionary& d, std::int64_t type) { d.set("a", pf::Value(type)); }
void setATT_INFO_Url(pf::Dictionary& d, const pf::Value& v) { d.set("u", v); }
void setATT_INFO_localName(pf::Dictionary& d, const pf::Value& v) { d.set("ln", v); }
void setATT_INFO_bundleId(pf::Dictionary& d, const pf::Value& v) { d.set("bid", v); }
void setATT_INFO_FUrl(pf::Dictionary& d, const pf::Value& v) {
    if (!v.isNull()) d.set("i", v);
}
void setATT_INFO_PhoneNumber(pf::Dictionary& d, const pf::Value& v) { d.set("p", v); }
void setATT_INFO_OutWebOpen(pf::Dictionary& d, const pf::Value& v) { d.set("owo", pf::Value(v.boolValue())); }
void setATT_INFO_Width(pf::Dictionary& d, double v) { d.set("s_w", pf::Value(v)); }
void setATT_INFO_Height(pf::Dictionary& d, double v) { d.set("s_h", pf::Value(v)); }
void setATT_INFO_DependId(pf::Dictionary& d, const pf::Value& v) { d.set("id", v); }

std::optional<pf::Dictionary> INITFROMBTitle(const std::optional<std::string>& title, bool dependId,
                                             const std::optional<std::string>& oid, const std::optional<std::string>& url,
                                             const std::optional<std::string>& localName,
                                             const std::optional<std::string>& bundleId,
                                             const std::optional<std::string>& firstimgeurl,
                                             const std::optional<std::string>& fromurl, std::int64_t type, double width,
                                             double height, bool outOpen) {
    auto filled = [](const std::optional<std::string>& s) { return s && !s->empty(); };
    pf::Dictionary d;
    if (dependId) {
        if (!filled(oid)) return std::nullopt;
        d.set("id", pf::Value(*oid));
    }
    // A video needs one of its addresses given (an empty text counts: the outside-video packet has them empty).
    if (type == kATTVideo && !oid && !url && !firstimgeurl) return std::nullopt;
    if (type == kATTEmojiKey && !localName) return std::nullopt;
    if (localName) d.set("ln", pf::Value(*localName));
    if (bundleId) d.set("bid", pf::Value(*bundleId));
    if (firstimgeurl) d.set("i", pf::Value(*firstimgeurl));
    if (url) d.set("u", pf::Value(*url));
    if (filled(title)) d.set("t", pf::Value(*title));
    if (filled(fromurl)) d.set("f", pf::Value(*fromurl));
    d.set("a", pf::Value(type));
    d.set("owo", pf::Value(outOpen));
    if (width > 10 && height > 10 && width < 1e8 && height < 1e8) {
        d.set("s_w", pf::Value(width));
        d.set("s_h", pf::Value(height));
    }
    return d;
}

}  // namespace lunvex
