#include "YWKit/Utils/UCSD/USDHeader.h"

#include <sys/stat.h>

#include "YWKit/Utils/UCSD/NSData+UCD.h"
#include "foundation/charset/Converter.h"
#include "foundation/charset/Detector.h"
#include "foundation/files/FileManager.h"

namespace yw {

namespace cs = pf::charset;

namespace {

struct MapRow {
    const char* name;
    pf::CFStringEncoding cf;
};
constexpr MapRow kNameTable[] = {
    {"big5", 0x0A03},         {"euc-jp", 0x0920},       {"euc-kr", 0x0940},       {"gb18030", 0x0632},
    {"hz-gb-2312", 0x0A05},   {"ibm855", 0x0413},       {"ibm866", 0x041B},       {"iso-2022-cn", 0x0830},
    {"iso-2022-jp", 0x0820},  {"iso-2022-kr", 0x0840},  {"iso-8859-2", 0x0202},   {"iso-8859-5", 0x0205},
    {"iso-8859-7", 0x0207},   {"iso-8859-8", 0x0208},   {"koi8-r", 0x0A02},       {"shift_jis", 0x0629},
    {"tis-620", 0x041D},      {"utf-8", 0x08000100},    {"utf-16be", 0x10000100}, {"utf-16le", 0x14000100},
    {"utf-32be", 0x18000100}, {"utf-32le", 0x1C000100}, {"windows-1250", 0x0501}, {"windows-1251", 0x0502},
    {"windows-1253", 0x0503}, {"windows-1255", 0x0505}, {"x-euc-tw", 0x0931},     {"x-mac-cyrillic", 0x0007},
    {"cp936", 0x0421},        {"gbk", 0x0421},
};

std::string lower(std::string_view s) {
    std::string out(s);
    for (auto& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::optional<pf::Data> readRegularFile(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return pf::FileManager::defaultManager().contentsAtPath(path);
}

}  // namespace

USDResult USDHeader::YWStringEncodingForData(const pf::Data& data) {
    cs::Detection d = cs::detectEncoding(data.view());
    USDResult r;
    r.encoding = d.encoding;
    r.outString = std::move(d.text);
    r.lossyConversion = d.lossy;
    return r;
}

pf::Dictionary getVDeviceIANACharSetNameMap() {
    pf::Dictionary map;
    for (pf::StringEncoding e : cs::availableStringEncodings()) {
        pf::CFStringEncoding cf = cs::cfEncodingFromStringEncoding(e);
        auto display = cs::displayNameOfCFEncoding(cf);
        auto iana = cs::ianaNameOfCFEncoding(cf);
        std::string key;
        if (iana)
            key = *iana;
        else if (display && *display == "Non-lossy ASCII")
            key = "ascii";
        else
            continue;
        pf::Array entry{pf::Value(static_cast<unsigned long long>(e)), pf::Value(static_cast<unsigned long long>(cf))};
        if (display) entry.push_back(pf::Value(*display));
        map.set(key, pf::Value(std::move(entry)));
    }
    return map;
}

const pf::Dictionary& USDHeader::DeviceIANACharSetNameMap() {
    static const pf::Dictionary map = getVDeviceIANACharSetNameMap();
    return map;
}

std::optional<pf::Array> USDHeader::IANAInfos(const pf::Value& name) {
    if (!name.isString()) return std::nullopt;
    const pf::Value* v = DeviceIANACharSetNameMap().find(name.asString());
    if (!v) return std::nullopt;
    return v->asArray();
}

pf::CFStringEncoding USDHeader::CFEncodingValueFromName(std::optional<std::string_view> name) {
    if (!name) return pf::kCFStringEncodingInvalidId;
    auto has = [&](std::string_view part) { return name->find(part) != std::string_view::npos; };
    if (has("utf8") || has("utf-8")) return pf::kCFStringEncodingUTF8;
    if (has("gb18030") || has("gb2312")) return pf::kCFStringEncodingGB_18030_2000;
    if (has("gbk")) return pf::kCFStringEncodingDOSChineseSimplif;
    return cs::cfEncodingFromIANAName(*name);
}

pf::StringEncoding USDHeader::NSEncodingValueFromName(std::optional<std::string_view> name) {
    pf::CFStringEncoding cf = CFEncodingValueFromName(name);
    if (cf == pf::kCFStringEncodingInvalidId) return pf::kStringEncodingInvalid;
    pf::StringEncoding e = cs::stringEncodingFromCF(cf);
    return e == 0 ? pf::kStringEncodingInvalid : e;
}

pf::StringEncoding USDHeader::NSEncodingInMapWithEncodingString(std::optional<std::string_view> name) {
    if (!name || name->empty()) return pf::kStringEncodingInvalid;
    std::string l = lower(*name);
    for (const auto& row : kNameTable) {
        if (l == row.name) {
            pf::StringEncoding e = cs::stringEncodingFromCF(row.cf);
            return e == 0 ? pf::kStringEncodingInvalid : e;
        }
    }
    return NSEncodingValueFromName(l);
}

pf::StringEncoding USDHeader::AutoNSEncodingInMapWithEncodingString(std::optional<std::string_view> name) {
    pf::StringEncoding e = NSEncodingValueFromName(name);
    if (e != pf::kStringEncodingInvalid || !name) return e;
    const pf::Value* v = DeviceIANACharSetNameMap().find(std::string(*name));
    if (!v || !v->isArray() || v->asArray().empty()) return e;
    return static_cast<pf::StringEncoding>(v->asArray()[0].integerValue());
}

std::optional<std::string> StringWithContentsOfFile(const std::string& path, pf::StringEncoding hintEncoding,
                                                    pf::ErrorOut) {
    auto data = readRegularFile(path);
    if (!data) return std::nullopt;
    USDResult r = ywusdResult(*data);
    if (r.encoding != pf::kStringEncodingInvalid && r.outString) return r.outString;
    return cs::decodeWithStringEncoding(data->view(), hintEncoding);
}

std::optional<std::string> StringWithData(const pf::Data& data, pf::StringEncoding hintEncoding) {
    pf::StringEncoding chosen = hintEncoding;
    if (auto name = ucharset(data)) {
        pf::StringEncoding e = USDHeader::NSEncodingValueFromName(*name);
        if (e != pf::kStringEncodingInvalid) chosen = e;
    }
    return cs::decodeWithStringEncoding(data.view(), chosen);
}

std::optional<USDResult> ywusdResult(const std::string& path) {
    auto data = readRegularFile(path);
    if (!data) return std::nullopt;
    return USDHeader::YWStringEncodingForData(*data);
}

std::optional<std::string> fileToYWUSDUTF8String(const std::string& path) {
    auto r = ywusdResult(path);
    if (!r) return std::nullopt;
    return r->outString;
}

}  // namespace yw
