#pragma once
// QXEItemChannel: the channel header of one subscribed feed, what the feed
// says about itself plus a dictionary of its further channel elements.
#include <functional>
#include <memory>
#include <mutex>

#include "app/feeds/model/QXEAutoDBProtocol.h"
#include "app/feeds/model/QXEPodcast.h"
#include "app/feeds/model/QXEProperty.h"
#include "foundation/archive/Coder.h"

namespace lunvex {

class QXEItemChannel;
using QXEItemChannelPtr = std::shared_ptr<QXEItemChannel>;

// The feed date reader the channel uses for its last-build text; the feed
// parser installs its own, until then the internet date readers answer.
using QXEFeedDateReader = std::function<std::optional<pf::Date>(const std::string& text)>;
void setQXEFeedDateReader(QXEFeedDateReader reader);
std::optional<pf::Date> eg_commonDate(const std::string& text);

class QXEItemChannel : public pf::Object, public pf::Coding, public QXEAutoDBProtocol {
public:
    static constexpr const char* kClassName = "QXEItemChannel";
    std::string className() const override { return kClassName; }
    static bool supportsSecureCoding() { return true; }
    static const pf::ClassSet& archiveClasses();

    static QXEItemChannelPtr _DBResultSet(const pf::sql::ResultSet& rs);
    QXEItemChannelPtr copy() const;
    void encodeWithCoder(pf::Coder& coder) const override;
    static pf::ObjectPtr initWithCoder(pf::Coder& coder);

    QXE_PROPERTY(OptInt, idx, setIdx)
    QXE_PROPERTY(OptText, guid, setGuid)
    QXE_PROPERTY(OptInt, rid, setRid)
    QXE_PROPERTY(OptInt, cateid, setCateid)
    QXE_PROPERTY(OptInt, gid, setGid)
    QXE_PROPERTY(OptText, title, setTitle)
    QXE_PROPERTY(OptText, subtitle, setSubtitle)
    QXE_PROPERTY(OptText, link, setLink)
    QXE_PROPERTY(OptText, url, setUrl)
    QXE_PROPERTY(OptText, icon, setIcon)
    QXE_PROPERTY(OptText, desc, setDesc)
    QXE_PROPERTY(OptInt, ttl, setTtl)
    QXE_PROPERTY(OptText, pubdate, setPubdate)
    QXE_PROPERTY(OptText, updatedate, setUpdatedate)
    QXE_PROPERTY(OptReal, cdate, setCdate)
    QXE_PROPERTY(OptReal, udate, setUdate)

    const OptText& otherinfo() const { return otherinfo_; }
    void setOtherinfo(OptText text);
    pf::Dictionary& others();
    void setOthers(pf::Dictionary d) { others_ = std::move(d); }
    void convertOtherInfo();

    OptText othersForRssKeyLanguage() { return textOf("language"); }
    OptText othersForRssKeyCopyright() { return textOf("copyright"); }
    OptText othersForRssKeyManagingEditor() { return textOf("managingEditor"); }
    OptText othersForRssKeyWebMaster() { return textOf("webMaster"); }
    OptText othersForRssKeyGenerator() { return textOf("generator"); }
    OptText othersForRssKeyCoding() { return textOf("coding"); }
    OptText othersForRssKeyDocs() { return textOf("docs"); }
    OptText othersForRssKeyIcon() { return textOf("icon"); }
    OptText othersForRssKeyVersion();
    OptText othersForRssKeyLastBuildDate() { return textOf("lastBuildDateStr"); }
    OptText othersForRssKeyDcDate() { return textOf("dcdateStr"); }
    OptText othersForRssKeyPubDate();
    OptText othersForRssKeyUpdateDate() { return textOf("updatedStr"); }
    OptReal othersForRssKeyPubDateTime();
    OptReal othersForRssKeyUpdatedTime();
    OptText othersForRssItemPublicDateStr() { return textOf("itemPublicDateStr"); }
    OptReal othersForRssItemPublicDate();
    OptInt othersForRssItemReverseOrder();
    OptInt othersForRssKeyTtl();
    std::optional<pf::Array> othersForRssKeySkipDays() { return valuesWithPrefix("skipDays"); }
    std::optional<pf::Array> othersForRssKeySkipHours() { return valuesWithPrefix("skipHours"); }

    bool isAtom();
    std::string channelTyleDesc();
    OptInt outTTL();
    OptReal outLastPublicDate();
    OptReal updateTimeForTTL() { return std::nullopt; }
    pf::Dictionary showInformations();
    bool valid() const;
    QXEPodcastPtr podcast();
    void setPodcast(const QXEPodcastPtr& podcast);

    void _updateFromResultSet(const pf::sql::ResultSet& rs) override;
    void _onlyUpdateFromResultSet(const pf::sql::ResultSet& rs) override;
    pf::Dictionary _updateDBKV() override;
    std::vector<std::string> _updateKeysFromDB() override;
    bool _fillValueFromResultSet(const pf::Dictionary& row, bool overrideFlag) override;
    using QXEAutoDBProtocol::_fillValueFromResultSet;

private:
    OptText textOf(const char* key);
    std::optional<pf::Array> valuesWithPrefix(const std::string& prefix);
    void readRow(const pf::sql::ResultSet& rs, bool onlyPresent);

    OptText otherinfo_;
    std::optional<pf::Dictionary> others_;
    std::recursive_mutex lock_;
};

}  // namespace lunvex
