#pragma once
// QXETag: one tag (a row of mg_tag_tb) with the sources that carry it. The
// member text is ",s_5001_s,s_5002_s," (every id string between commas) or
// empty.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/feeds/model/QXEAutoDBProtocol.h"
#include "app/feeds/model/QXEValueUpdate.h"
#include "foundation/archive/Coder.h"
#include "foundation/object/Object.h"

namespace lunvex {

class QXETag;
using QXETagPtr = std::shared_ptr<QXETag>;

class QXETag : public pf::Object, public pf::Coding, public QXEAutoDBProtocol {
public:
    static constexpr const char* kClassName = "QXETag";
    std::string className() const override { return kClassName; }
    static bool supportsSecureCoding() { return true; }
    static QXETagPtr make() { return std::make_shared<QXETag>(); }
    static QXETagPtr _DBResultSet(const pf::sql::ResultSet& rs);

    OptInt idx, tagid;
    OptText name;
    OptReal cdate, udate;

    const OptText& ids() const { return ids_; }
    void setIds(const OptText& text);
    const std::vector<std::string>& idlist() const { return idlist_; }
    bool containsSourceId(const OptText& sid) const;
    bool addSourceId(const OptText& sid);
    bool removeSourceId(const OptText& sid);
    std::string _buildIds() const;
    QXETagPtr copy() const;

    void _updateFromResultSet(const pf::sql::ResultSet& rs) override;
    void _onlyUpdateFromResultSet(const pf::sql::ResultSet& rs) override;
    pf::Dictionary _updateDBKV() override;
    std::vector<std::string> _updateKeysFromDB() override;
    bool _fillValueFromResultSet(const pf::Dictionary& row, bool overrideFlag) override;
    using QXEAutoDBProtocol::_fillValueFromResultSet;

    void encodeWithCoder(pf::Coder& coder) const override;
    static pf::ObjectPtr initWithCoder(pf::Coder& coder);

private:
    mutable std::mutex locker_;
    OptText ids_;
    std::vector<std::string> idlist_;
};

}  // namespace lunvex
