#include "app/site/objects/QXEObjectPage.h"

#include <cmath>

#include "app/site/center/QXSite.h"
#include "app/site/rules/DUZRequest.h"

namespace lunvex {

QXEObjectPage::~QXEObjectPage() { cleanBeto(); }

void QXEObjectPage::setPrivateRequestChanged(RequestHook hook) {
    std::lock_guard lock(hookMutex_);
    hook_ = std::move(hook);
}

void QXEObjectPage::store(std::shared_ptr<DUZRequest>& slot, const std::shared_ptr<DUZRequest>& r, bool force) {
    pf::ObjectPtr oldBeto = slot ? slot->beto() : nullptr;
    std::shared_ptr<QXSite> oldSite = slot ? slot->site() : nullptr;
    RequestHook hook;
    {
        std::lock_guard lock(hookMutex_);
        hook = hook_;
    }
    if (force || r != slot) {
        slot = r ? r->copyRequest() : nullptr;
        if (slot) {
            if (hook)
                hook(slot);
            else if (slot->beto() != oldBeto)
                slot->setBeto(oldBeto);
            if (oldSite && !slot->site()) slot->setSite(oldSite);
        }
    } else if (slot && hook) {
        hook(slot);
    }
}

std::int64_t QXEObjectPage::totalpage() {
    if (totalpage_ >= 0) return totalpage_;
    std::int64_t result = -1;
    if (totalitems > 0 && itemperpage > 0) {
        if (totalitems <= itemperpage) {
            result = 1;
        } else {
            const float q = static_cast<float>(static_cast<double>(totalitems) / static_cast<double>(itemperpage));
            result = static_cast<std::int64_t>(std::ceil(q));
        }
    }
    totalpage_ = result;
    return result;
}

std::shared_ptr<QXSite> QXEObjectPage::site() const {
    for (auto* r : {&any_, &next_, &prev_, &reply_, &post_, &data_})
        if (*r && (*r)->site()) return (*r)->site();
    return nullptr;
}

std::int64_t QXEObjectPage::pv_startpage() const {
    if (startpage >= 0) return startpage;
    if (auto s = site()) return s->pageStartFromZero() ? 0 : 1;
    return 1;
}

bool QXEObjectPage::anyPageHasURL() const { return any_ && any_->outURL().has_value(); }

bool QXEObjectPage::haveAnyPage(std::int64_t n) {
    if (!anyPageHasURL()) return false;
    const std::int64_t total = totalpage();
    if (total <= 0) return false;
    if (startpage == 0) return n >= 0 && n < total;
    return n >= startpage && n <= total;
}

bool QXEObjectPage::havePrevAnyPage() {
    if (!anyPageHasURL()) return false;
    const std::int64_t total = totalpage();
    return total >= 2 && currentpage >= 2 && currentpage <= total;
}

bool QXEObjectPage::haveNextAnyPage() {
    if (!anyPageHasURL()) return false;
    const std::int64_t a = pv_startpage();
    const std::int64_t t = totalpage();
    const std::int64_t c = currentpage;
    if (c > t) return false;
    if (t <= 1 && c == a) return false;
    if (t - c < a) return false;
    if (startpage == 0) return t - c >= 2;
    return c < t;
}

void QXEObjectPage::private_updateBeto(const pf::ObjectPtr& beto) {
    eachRequest([&](const std::shared_ptr<DUZRequest>& r) { r->setBeto(beto); });
}

void QXEObjectPage::updateSite(const std::shared_ptr<QXSite>& site) {
    eachRequest([&](const std::shared_ptr<DUZRequest>& r) { r->setSite(site); });
}

void QXEObjectPage::cleanBeto() {
    setPrivateRequestChanged(nullptr);
    private_updateBeto(nullptr);
}

void QXEObjectPage::cleanRunVar() {
    eachRequest([](const std::shared_ptr<DUZRequest>& r) { r->setRunVariables(pf::Dictionary{}); });
}

void QXEObjectPage::cleanLocalRunVar() {
    eachRequest([](const std::shared_ptr<DUZRequest>& r) { r->runVariables().setLocalVariables(nullptr); });
}

std::int64_t QXEObjectPage::updateFromObject(const std::shared_ptr<QXEObjectPage>& other) {
    if (!other || other.get() == this) return 0;
    std::int64_t count = 0;
    const std::int64_t otherTotal = other->totalpage();
    if (otherTotal >= 0 && otherTotal != totalpage()) {
        totalpage_ = otherTotal;
        ++count;
    }
    for (auto [mine, theirs] : {std::make_pair(&currentpage, other->currentpage), std::make_pair(&startpage, other->startpage),
                                std::make_pair(&itemperpage, other->itemperpage), std::make_pair(&totalitems, other->totalitems)}) {
        if (theirs >= 0 && theirs != *mine) {
            *mine = theirs;
            ++count;
        }
    }
    auto take = [&](std::shared_ptr<DUZRequest>& slot, const std::shared_ptr<DUZRequest>& theirs) {
        if (theirs && theirs != slot && !(slot && slot->isEqual(*theirs))) {
            store(slot, theirs, false);
            ++count;
        }
    };
    take(next_, other->next_);
    take(prev_, other->prev_);
    take(any_, other->any_);
    take(reply_, other->reply_);
    take(post_, other->post_);
    take(data_, other->data_);
    return count;
}

std::shared_ptr<QXEObjectPage> QXEObjectPage::copyPage() {
    auto copy = std::make_shared<QXEObjectPage>();
    copy->startpage = startpage;
    copy->currentpage = currentpage;
    copy->totalitems = totalitems;
    copy->itemperpage = itemperpage;
    copy->totalpage_ = totalpage();
    pf::ObjectPtr beto;
    for (auto* r : {&next_, &prev_, &any_, &reply_, &post_, &data_})
        if (*r && (*r)->beto()) beto = (*r)->beto();
    std::shared_ptr<QXSite> site;
    for (auto* r : {&next_, &prev_, &any_})
        if (*r && (*r)->site()) site = (*r)->site();
    copy->setNextpage(next_, true);
    copy->setPrevpage(prev_, true);
    copy->setAnypage(any_, true);
    copy->setReplypage(reply_, true);
    copy->setPostpage(post_, true);
    copy->setDatapage(data_, true);
    copy->private_updateBeto(beto);
    copy->updateSite(site);
    return copy;
}

void QXEObjectPage::encodeWithCoder(pf::Coder& c) const {
    c.encodeInteger(startpage, "startpage");
    c.encodeInteger(currentpage, "currentpage");
    c.encodeInteger(const_cast<QXEObjectPage*>(this)->totalpage(), "totalpage");
    c.encodeInteger(totalitems, "totalitems");
    c.encodeInteger(itemperpage, "itemperpage");
    auto put = [&](const std::shared_ptr<DUZRequest>& r, const char* key) {
        if (r) c.encodeObject(r, key);
    };
    put(next_, "nextpage");
    put(prev_, "prevpage");
    put(any_, "anypage");
    put(reply_, "replypage");
    put(post_, "postpage");
    put(data_, "datapage");
}

pf::ObjectPtr QXEObjectPage::initWithCoder(pf::Coder& c) {
    auto p = std::make_shared<QXEObjectPage>();
    p->startpage = c.decodeInteger("startpage");
    p->currentpage = c.decodeInteger("currentpage");
    p->totalpage_ = c.decodeInteger("totalpage");
    p->totalitems = c.decodeInteger("totalitems");
    p->itemperpage = c.decodeInteger("itemperpage");
    auto get = [&](const char* key) { return c.decodeObject(key).asObjectOf<DUZRequest>(); };
    p->setPrevpage(get("prevpage"));
    p->setNextpage(get("nextpage"));
    p->setAnypage(get("anypage"));
    p->setReplypage(get("replypage"));
    p->setPostpage(get("postpage"));
    p->setDatapage(get("datapage"));
    return p;
}

std::string QXEObjectPage::description() {
    auto url = [](const std::shared_ptr<DUZRequest>& r) { return r ? r->url().value_or("nil") : std::string("nil"); };
    std::string s = "{";
    s += "\n\tstartpage = " + std::to_string(startpage) + ",";
    s += "\n\tcurrentpage = " + std::to_string(currentpage) + ",";
    s += "\n\ttotalpage = " + std::to_string(totalpage()) + ",";
    s += "\n\ttotalitems = " + std::to_string(totalitems) + ",";
    s += "\n\titemperpage = " + std::to_string(itemperpage) + ",";
    s += "\n\tnextpage = " + url(next_) + ",";
    s += "\n\tprevpage = " + url(prev_) + ",";
    s += "\n\tanypage = " + url(any_) + ",";
    return s + "}";
}

}  // namespace lunvex
