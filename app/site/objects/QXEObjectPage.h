#pragma once
// QXEObjectPage: the paging state of one engine object's list: five numbers
// (-1 = unset) and six requests, each stored as a copy that points back to
// the owning object (weakly) and to its site.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "foundation/archive/Coder.h"
#include "foundation/object/Object.h"

namespace lunvex {

class DUZRequest;
class QXSite;

class QXEObjectPage : public pf::Object, public pf::Coding {
public:
    static constexpr const char* kClassName = "QXEObjectPage";
    std::string className() const override { return kClassName; }
    ~QXEObjectPage() override;

    std::int64_t startpage = -1;
    std::int64_t currentpage = -1;
    std::int64_t totalitems = -1;
    std::int64_t itemperpage = -1;
    // Derived from the item counts when unset; a derived count is kept.
    std::int64_t totalpage();
    void setTotalpage(std::int64_t v) { totalpage_ = v; }

    const std::shared_ptr<DUZRequest>& nextpage() const { return next_; }
    const std::shared_ptr<DUZRequest>& prevpage() const { return prev_; }
    const std::shared_ptr<DUZRequest>& anypage() const { return any_; }
    const std::shared_ptr<DUZRequest>& replypage() const { return reply_; }
    const std::shared_ptr<DUZRequest>& postpage() const { return post_; }
    const std::shared_ptr<DUZRequest>& datapage() const { return data_; }
    void setNextpage(const std::shared_ptr<DUZRequest>& r, bool force = false) { store(next_, r, force); }
    void setPrevpage(const std::shared_ptr<DUZRequest>& r, bool force = false) { store(prev_, r, force); }
    void setAnypage(const std::shared_ptr<DUZRequest>& r, bool force = false) { store(any_, r, force); }
    void setReplypage(const std::shared_ptr<DUZRequest>& r, bool force = false) { store(reply_, r, force); }
    void setPostpage(const std::shared_ptr<DUZRequest>& r, bool force = false) { store(post_, r, force); }
    void setDatapage(const std::shared_ptr<DUZRequest>& r, bool force = false) { store(data_, r, force); }

    using RequestHook = std::function<void(const std::shared_ptr<DUZRequest>&)>;
    void setPrivateRequestChanged(RequestHook hook);

    std::int64_t pv_startpage() const;
    bool haveAnyPage(std::int64_t n);
    bool havePrevAnyPage();
    bool haveNextAnyPage();
    bool haveRequest() const { return next_ || any_ || prev_; }
    std::shared_ptr<QXSite> site() const;

    void private_updateBeto(const pf::ObjectPtr& beto);
    void updateSite(const std::shared_ptr<QXSite>& site);
    void cleanBeto();
    void cleanRunVar();
    void cleanLocalRunVar();
    std::int64_t updateFromObject(const std::shared_ptr<QXEObjectPage>& other);
    std::shared_ptr<QXEObjectPage> copyPage();

    void encodeWithCoder(pf::Coder& coder) const override;
    static pf::ObjectPtr initWithCoder(pf::Coder& coder);
    std::string description();

private:
    void store(std::shared_ptr<DUZRequest>& slot, const std::shared_ptr<DUZRequest>& r, bool force);
    bool anyPageHasURL() const;
    template <class F>
    void eachRequest(F&& f) const {
        for (auto* r : {&any_, &next_, &prev_, &reply_, &post_, &data_})
            if (*r) f(*r);
    }
    std::int64_t totalpage_ = -1;
    std::shared_ptr<DUZRequest> next_, prev_, any_, reply_, post_, data_;
    mutable std::mutex hookMutex_;
    RequestHook hook_;
};

}  // namespace lunvex
