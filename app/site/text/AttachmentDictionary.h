#pragma once
// Rich-attachment dictionaries: the short-key dictionaries that engine text
// carries inline (as JSON packets) for images, videos, emoticons, links and authors.
#include <cstdint>
#include <optional>
#include <string>

#include "foundation/value/Value.h"

namespace lunvex {

enum QXEAttachmentType : std::int64_t {
    kATTNone = -1,
    kATTImage = 0,
    kATTVideo = 1,
    kATTEmoji = 10,
    kATTEmojiKey = 11,
    kATTLinker = 20,
    kATTAuthorLinker = 21,
    kATTAuthor = 22,
    kATTFilter = 99,
};

// Readers (any dictionary).
pf::Value ATT_INFO_Title(const pf::Dictionary& d);
pf::Value ATT_INFO_Text(const pf::Dictionary& d);
pf::Value ATT_INFO_from(const pf::Dictionary& d);
std::int64_t ATT_INFO_type(const pf::Dictionary& d);
pf::Value ATT_INFO_Url(const pf::Dictionary& d);
pf::Value ATT_INFO_LocalName(const pf::Dictionary& d);
pf::Value ATT_INFO_BundleId(const pf::Dictionary& d);
pf::Value ATT_INFO_FUrl(const pf::Dictionary& d);
pf::Value ATT_INFO_PhoneNumber(const pf::Dictionary& d);
bool ATT_INFO_OutWebOpen(const pf::Dictionary& d);
pf::Value ATT_INFO_width(const pf::Dictionary& d);
pf::Value ATT_INFO_height(const pf::Dictionary& d);
pf::Value ATT_INFO_DependId(const pf::Dictionary& d);
inline bool ATT_INFO_isImg(const pf::Dictionary& d) { return ATT_INFO_type(d) == kATTImage; }
inline bool ATT_INFO_isVideo(const pf::Dictionary& d) { return ATT_INFO_type(d) == kATTVideo; }
inline bool ATT_INFO_isEmoji(const pf::Dictionary& d) { return ATT_INFO_type(d) == kATTEmoji; }
inline bool ATT_INFO_isEmojiKey(const pf::Dictionary& d) { return ATT_INFO_type(d) == kATTEmojiKey; }
inline bool ATT_INFO_isLinker(const pf::Dictionary& d) { return ATT_INFO_type(d) == kATTLinker; }
inline bool ATT_INFO_isAuthorLinker(const pf::Dictionary& d) { return ATT_INFO_type(d) == kATTAuthorLinker; }
inline bool ATT_INFO_isAuthor(const pf::Dictionary& d) { return ATT_INFO_type(d) == kATTAuthor; }

// Writers.
void setATT_INFO_Title(pf::Dictionary& d, const pf::Value& v);
void setATT_INFO_Text(pf::Dictionary& d, const pf::Value& v);
void setATT_INFO_from(pf::Dictionary& d, const pf::Value& v);
void setATT_INFO_ATT(pf::Dictionary& d, std::int64_t type);
void setATT_INFO_Url(pf::Dictionary& d, const pf::Value& v);
void setATT_INFO_localName(pf::Dictionary& d, const pf::Value& v);
void setATT_INFO_bundleId(pf::Dictionary& d, const pf::Value& v);
void setATT_INFO_FUrl(pf::Dictionary& d, const pf::Value& v);  // nothing for null
void setATT_INFO_PhoneNumber(pf::Dictionary& d, const pf::Value& v);
void setATT_INFO_OutWebOpen(pf::Dictionary& d, const pf::Value& v);
void setATT_INFO_Width(pf::Dictionary& d, double v);
void setATT_INFO_Height(pf::Dictionary& d, double v);
void setATT_INFO_DependId(pf::Dictionary& d, const pf::Value& v);

// The builder from fields; nullopt when a needed field is missing.
std::optional<pf::Dictionary> INITFROMBTitle(const std::optional<std::string>& title, bool dependId,
                                             const std::optional<std::string>& oid, const std::optional<std::string>& url,
                                             const std::optional<std::string>& localName,
                                             const std::optional<std::string>& bundleId,
                                             const std::optional<std::string>& firstimgeurl,
                                             const std::optional<std::string>& fromurl, std::int64_t type, double width,
                                             double height, bool outOpen);

}  // namespace lunvex
