#pragma once
// QXEModelContent: the body of one article, one row of the body table: the
// content, the full description, the downloaded page (gzip) and the text
// extracted from it, their lengths and extra fields.
#include <memory>

#include "app/feeds/model/QXEAutoDBProtocol.h"
#include "app/feeds/model/QXEModel.h"

namespace lunvex {

class QXEModelContent;
using QXEModelContentPtr = std::shared_ptr<QXEModelContent>;

// Stored page bytes inflate to at most this much.
inline constexpr std::size_t kODataInflateCap = std::size_t{64} << 20;

class QXEModelContent : public pf::Object, public QXEAutoDBProtocol {
public:
    std::string className() const override { return "QXEModelContent"; }

    QXEModelContent() = default;
    static QXEModelContentPtr initWithModel(const QXEModelPtr& model);
    static QXEModelContentPtr _DBResultSet(const pf::sql::ResultSet& rs);

    QXE_PROPERTY(OptInt, idx, setIdx)
    QXE_PROPERTY(OptInt, rid, setRid)
    QXE_PROPERTY(OptInt, cateid, setCateid)
    QXE_PROPERTY(OptInt, gid, setGid)
    QXE_PROPERTY(OptInt, mid, setMid)
    QXE_PROPERTY(OptInt, contentLen, setContentLen)
    QXE_PROPERTY(OptText, content, setContent)
    QXE_PROPERTY(OptInt, excontentLen, setExcontentLen)
    QXE_PROPERTY(OptText, excontent, setExcontent)
    QXE_PROPERTY(OptInt, oLen, setOLen)
    QXE_PROPERTY(OptData, odata, setOdata)
    QXE_PROPERTY(OptInt, oExtractLen, setOExtractLen)
    QXE_PROPERTY(OptText, oExtract, setOExtract)
    QXE_PROPERTY(OptReal, cdate, setCdate)
    QXE_PROPERTY(OptReal, udate, setUdate)
    QXE_PROPERTY(OptText, oContentCache, setOContentCache)

    pf::Dictionary& others();
    bool hasOthers() const { return others_.has_value(); }
    void setOthers(std::optional<pf::Dictionary> d) { others_ = std::move(d); }

    // Text and its length kept together.
    void updateContentFrom(const OptText& text);
    void updateExContentFrom(const OptText& text);
    void updateOExtract(const OptText& text);
    void updateODataFrom(const OptText& page);
    void updateODataFromData(const OptData& bytes);
    static OptData GZIPODataFromData(const pf::Data& bytes);
    // Inflates under kODataInflateCap; none for damaged or oversized streams.
    static OptData CDataFromGZIPOData(const pf::Data& gzip);
    bool updateOtherExtensonImages(const std::optional<pf::Array>& list);
    bool updateOthers(const std::optional<pf::Dictionary>& dict);

    std::optional<pf::Array> otherExtensonImages();
    std::optional<pf::URL> odataFromURL();
    std::int64_t contentLength() const { return contentLen_.value_or(0); }
    std::int64_t allDescLength() const { return excontentLen_.value_or(0); }
    std::int64_t extractLength() const { return oExtractLen_.value_or(0); }
    std::int64_t oContentLength() const { return oLen_.value_or(0); }
    bool idxValid() const { return idx_ && *idx_ > 0; }
    OptText odataString() const;
    OptText orginalHtmlPage();
    OptText htmlPage(bool* isExtract = nullptr);

    bool needFillContent() const;
    bool needFillExContent() const;
    bool needFillExtract() const;
    bool needFillOData() const;
    bool needReDownloadOData() const;
    bool needReExtractFromOData() const;

    void _updateFromResultSet(const pf::sql::ResultSet& rs) override;
    void _onlyUpdateFromResultSet(const pf::sql::ResultSet& rs) override;
    pf::Dictionary _updateDBKV() override;
    std::vector<std::string> _updateKeysFromDB() override;
    bool _fillValueFromResultSet(const pf::Dictionary& row, bool overrideFlag) override;
    using QXEAutoDBProtocol::_fillValueFromResultSet;

private:
    std::optional<pf::Dictionary> others_;
};

}  // namespace lunvex
