#include "YWKit/Network/Category/NSString+QXNetworking.h"

#include "foundation/crypto/Digest.h"
#include "foundation/text/CharacterSet.h"
#include "foundation/url/PercentEncoding.h"

namespace yw {

std::string filterWarningString(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s)
        if (c != '\r' && c != '\t' && c != '\n') out.push_back(c);
    out = pf::CharacterSet::whitespace().trim(out);
    out = pf::CharacterSet::whitespaceAndNewline().trim(out);
    return pf::CharacterSet::controlCharacters().trim(out);
}

std::string md5StringFromData(const pf::Data& data) {
    return pf::hexString(pf::digest(pf::DigestAlgorithm::MD5, data));
}

std::string mk_urlEncodedString(std::string_view s) {
    static const pf::url::AllowedSet allowed = [] {
        pf::url::AllowedSet set;
        for (int c = 0x21; c < 0x7F; ++c) {
            char ch = static_cast<char>(c);
            set.add(std::string_view(&ch, 1));
        }
        // Control characters and DEL are escaped as well: left raw they make
        // the text unusable in a URL.
        set.remove("?!@#$^&%*+,:;='\"`<>()[]{}/\\|");
        return set;
    }();
    return pf::url::addingPercentEncoding(s, allowed).value_or(std::string());
}

std::string urlDecodedString(std::string_view s) {
    auto decoded = pf::url::removingPercentEncoding(s);
    if (!decoded) return std::string();
    for (char& c : *decoded)
        if (c == '+') c = ' ';
    return *decoded;
}

}  // namespace yw
