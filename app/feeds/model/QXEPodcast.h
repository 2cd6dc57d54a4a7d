#pragma once
// Podcast records with short-key dictionary forms: the show, one episode and
// one media file of an episode. They compare by the digest of their
// dictionary's JSON.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/feeds/model/QXEProperty.h"
#include "app/feeds/model/QXEValueUpdate.h"
#include "foundation/object/Object.h"

namespace lunvex {

// The MD5 text of the JSON data of a value (none when it has no JSON form).
OptText QXEJSONDigest(const pf::Value& value);

class QXEPodcastEnclosure : public pf::Object {
public:
    std::string className() const override { return "QXEPodcastEnclosure"; }
    static std::shared_ptr<QXEPodcastEnclosure> initWithDictionary(const pf::Dictionary& d);
    pf::Dictionary outDict() const;
    OptText hashId() const;
    bool isEqual(const pf::Object* other) const;
    // 0 none, 1 audio, 2 video, 3 e-book, 4 document, -1 other.
    std::int64_t contentType() const;

    QXE_PROPERTY(pf::Value, url, setUrl)
    QXE_PROPERTY(pf::Value, mimtype, setMimtype)
    QXE_PROPERTY(pf::Value, length, setLength)
    QXE_PROPERTY(pf::Value, duration, setDuration)
};
using QXEPodcastEnclosurePtr = std::shared_ptr<QXEPodcastEnclosure>;

class QXEPodcastItem : public pf::Object {
public:
    std::string className() const override { return "QXEPodcastItem"; }
    static std::shared_ptr<QXEPodcastItem> initWithDictionary(const pf::Dictionary& d);
    pf::Dictionary outDict() const;
    OptText hashId() const;
    bool isEqual(const pf::Object* other) const;
    std::optional<pf::Array> outEnclisureInfoList() const;
    std::int64_t updaetFromDict(const pf::Dictionary& d);

    QXE_PROPERTY(pf::Value, episodeType, setEpisodeType)
    QXE_PROPERTY(pf::Value, author, setAuthor)
    QXE_PROPERTY(pf::Value, subtitle, setSubtitle)
    QXE_PROPERTY(pf::Value, duration, setDuration)
    QXE_PROPERTY(pf::Value, mExplicit, setMExplicit)
    QXE_PROPERTY(pf::Value, image, setImage)
    QXE_PROPERTY(pf::Value, keywords, setKeywords)
    QXE_PROPERTY(pf::Value, summary, setSummary)
    std::optional<std::vector<QXEPodcastEnclosurePtr>> enclisureList;
};
using QXEPodcastItemPtr = std::shared_ptr<QXEPodcastItem>;

class QXEPodcast : public pf::Object {
public:
    std::string className() const override { return "QXEPodcast"; }
    static std::shared_ptr<QXEPodcast> initWithDictionary(const pf::Dictionary& d);
    pf::Dictionary outDict() const;
    OptText hashId() const;
    bool isEqual(const pf::Object* other) const;
    std::int64_t updaetFromDict(const pf::Dictionary& d);
    std::optional<pf::Date> cacheGenDate();
    void setCacheGenDate(std::optional<pf::Date> d) { cacheGenDate_ = d; }

    QXE_PROPERTY(pf::Value, hostname, setHostname)
    QXE_PROPERTY(pf::Value, genDate, setGenDate)
    QXE_PROPERTY(OptText, orgGenDateStr, setOrgGenDateStr)
    QXE_PROPERTY(pf::Value, type, setType)
    QXE_PROPERTY(pf::Value, subtitle, setSubtitle)
    QXE_PROPERTY(pf::Value, author, setAuthor)
    QXE_PROPERTY(pf::Value, summary, setSummary)
    QXE_PROPERTY(pf::Value, image, setImage)
    QXE_PROPERTY(pf::Value, mExplicit, setMExplicit)
    QXE_PROPERTY(pf::Value, keywords, setKeywords)
    QXE_PROPERTY(pf::Value, owner_name, setOwner_name)
    QXE_PROPERTY(pf::Value, owner_email, setOwner_email)
    QXE_PROPERTY(std::optional<pf::Array>, categorys, setCategorys)

private:
    std::optional<pf::Date> cacheGenDate_;
};
using QXEPodcastPtr = std::shared_ptr<QXEPodcast>;

}  // namespace lunvex
