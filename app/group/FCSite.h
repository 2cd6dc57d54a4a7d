#pragma once
// The two records of the group store: FCSite, one per address the subscribe
// helper checked, and ECSiteAppHandle, one per feed handed to the program.
// Both are keyed by uuid, FCSiteUUIDForURL of the address.
#include <cstdint>
#include <string>

#include "app/group/MRCDContext.h"
#include "app/group/MRCDRecord.h"

namespace lunvex::group {

inline constexpr const char* kFCSiteEntity = "FCSite";
inline constexpr const char* kECSiteAppHandleEntity = "ECSiteAppHandle";
// The writer name the subscribe helper stamps on the records it creates.
inline constexpr const char* kFCSiteCreaterSubscribe = "subscribe";

// Content kinds found at an address (`type`); every negative one means "not a feed".
enum FCSiteType : std::int16_t {
    FCSiteTypeUnchecked = 0,
    FCSiteTypeRSS = 1,
    FCSiteTypeAtom = 2,
    FCSiteTypeOtherXML = -1,
    FCSiteTypeNotXMLText = -2,
    FCSiteTypeUnparsable = -3,
    FCSiteTypeContentAfterEnd = -4,
    FCSiteTypeHTTPError = -9,
};

// Last check of an address (`checkstate`).
enum FCSiteCheckState : std::int16_t { FCSiteNeverChecked = 0, FCSiteFeedFound = 1, FCSiteNoFeed = -1 };

// Hand-off states (`handleState`).
enum ECSiteHandleState : std::int16_t {
    ECSiteHandleDefault = 0,
    ECSiteHandlePending = 1,
    ECSiteHandleDone = 2,
    ECSiteHandleFailed = -1,
    ECSiteHandleAddFailed = -2,
};

// 32 lower-case hex digits of the MD5 digest of the address's UTF-8 bytes, as given.
std::string FCSiteUUIDForURL(const std::string& url);

class FCSite : public MRCDRecord {
public:
    static MRCDFetchRequest fetchRequest() { return MRCDFetchRequest(kFCSiteEntity); }
    // A record outside any store, to hold values for an insert or update.
    static std::shared_ptr<FCSite> make();

    std::string url() const { return valueForKey("url").asString(); }
    std::string uuid() const { return valueForKey("uuid").asString(); }
    std::string domain() const { return valueForKey("domain").asString(); }
    std::string creater() const { return valueForKey("creater").asString(); }
    std::string title() const { return valueForKey("title").asString(); }
    std::string link() const { return valueForKey("link").asString(); }
    std::string desc() const { return valueForKey("desc").asString(); }
    std::string mimeType() const { return valueForKey("mimeType").asString(); }
    std::int16_t type() const { return static_cast<std::int16_t>(valueForKey("type").integerValue()); }
    std::int16_t checkstate() const { return static_cast<std::int16_t>(valueForKey("checkstate").integerValue()); }
    bool subscribe() const { return valueForKey("subscribe").boolValue(); }
    bool optionshandle() const { return valueForKey("optionshandle").boolValue(); }
};

class ECSiteAppHandle : public MRCDRecord {
public:
    static MRCDFetchRequest fetchRequest() { return MRCDFetchRequest(kECSiteAppHandleEntity); }
    static std::shared_ptr<ECSiteAppHandle> make();

    std::string uuid() const { return valueForKey("uuid").asString(); }
    std::int16_t handleState() const { return static_cast<std::int16_t>(valueForKey("handleState").integerValue()); }
    std::shared_ptr<FCSite> feed() const { return valueForKey("feed").asObjectOf<FCSite>(); }
};

}  // namespace lunvex::group
