#include "app/ui/reader/RBReadModel.h"

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/feeds/model/QXEPodcast.h"
#include "app/feeds/newsdb/QXNewsManager.h"
#include "app/settings/Settings.h"
#include "app/sources/manager/RBSourceAggregateItem.h"
#include "app/sources/manager/RBSourceItem.h"
#include "app/sources/manager/RBSourceManager.h"
#include "app/sources/manager/RBUtils.h"
#include "app/ui/reader/RBHtmlSanitizer.h"
#include "app/ui/reader/RBPageTemplate.h"
#include "corvik/QXDispatch.h"

namespace lunvex::reader {

namespace rb_read_model_detail {

std::mutex& servicesMutex() {
    static std::mutex m;
    return m;
}
RBReadModelServices& sharedServices() {
    static RBReadModelServices s;
    return s;
}

std::string lowerExtension(const std::string& url) {
    auto parsed = pf::URL::parse(url);
    std::string path = parsed ? parsed->path() : url;
    auto dot = path.rfind('.');
    auto slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    std::string ext = path.substr(dot + 1);
    for (auto& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

}  // namespace rb_read_model_detail

using namespace rb_read_model_detail;

void RBReadModel::setServices(RBReadModelServices services) {
    std::lock_guard lock(servicesMutex());
    sharedServices() = std::move(services);
}

RBReadModelServices RBReadModel::services() {
    std::lock_guard lock(servicesMutex());
    RBReadModelServices s = sharedServices();
    if (!s.news) s.news = QXNewsManager::mg();
    if (!s.sources && s.sharedSources) s.sources = RBSourceManager::mg();
    return s;
}

RBReadModel::RBReadModel() = default;

RBReadModelPtr RBReadModel::initWithPVModel(const QXEModelPtr& model, const RBRssPtr& source, const RBRssPtr& aggregate) {
    auto m = std::make_shared<RBReadModel>();
    m->mode_ = model;
    auto sources = services().sources;
    if (source) m->source_ = source;
    if (aggregate) m->aggregate_ = aggregate;
    if (model) {
        m->content_ = QXEModelContent::initWithModel(model);
        if (!m->content_->idxValid() && !model->haveDetailContent()) m->content_->updateContentFrom(model->simpleContent());
        if (!m->source_ && sources) {
            RBRssPtr found = sources->getSourceItemFromRSSModel(model);
            if (std::dynamic_pointer_cast<RBRssAggregateProtocol>(found)) {
                if (!m->aggregate_) m->aggregate_ = found;
            } else if (found) {
                m->source_ = found;
            }
        }
    }
    return m;
}

RBReadModelPtr RBReadModel::initWithModel(const QXEModelPtr& model, const RBRssPtr& source, const RBRssPtr& aggregate) {
    if (!model) return nullptr;
    return initWithPVModel(model, source, aggregate);
}

RBReadModelPtr RBReadModel::initWithSource(const RBRssPtr& source, const RBRssPtr& aggregate) {
    return initWithPVModel(nullptr, source, aggregate);
}

RBReadModelPtr RBReadModel::initWithModelId(std::int64_t nid) {
    auto news = services().news;
    auto model = news ? news->modeFromModelNid(nid) : nullptr;
    return model ? initWithModel(model) : nullptr;
}

void RBReadModel::updateAggregateSource(const RBRssPtr& object) {
    if (!aggregate_ && std::dynamic_pointer_cast<RBRssAggregateProtocol>(object)) aggregate_ = object;
}

void RBReadModel::setReadyDataFinished(ReadyDataFinished block) {
    std::lock_guard lock(blockMutex_);
    readyDataFinished_ = std::move(block);
}

RBReadModel::ReadyDataFinished RBReadModel::readyDataFinished() const {
    std::lock_guard lock(blockMutex_);
    return readyDataFinished_;
}

std::optional<QXEModelContent> RBReadModel::contentSnapshot() const {
    std::lock_guard lock(contentMutex_);
    if (!content_) return std::nullopt;
    return *content_;
}

// ---- shell::RBReadModel

std::string RBReadModel::webURL() const {
    if (!mode_) return {};
    if (mode_->isSimulateWebURL()) return kReaderPageURL;
    auto url = mode_->webURL();
    return url ? url->absoluteString() : std::string();
}

std::optional<std::int64_t> RBReadModel::qxemode() const {
    if (!mode_ || !mode_->cacheDBObject()) return std::nullopt;
    return mode_->cacheDBObject()->dbNid();
}

std::int64_t RBReadModel::webOpenType() const { return openType(false); }
std::int64_t RBReadModel::webOpenOrignalUrlType() const { return openType(true); }

std::int64_t RBReadModel::openType(bool addressOnly) const {
    if (!mode_) return -1;
    auto c = contentSnapshot();
    if (mode_->isSimulateWebURL()) {
        if (!c || !c->idxValid() || (c->contentLength() <= 0 && !filled(mode_->showDesc()))) return -1;
    }
    std::optional<std::string> url;
    if (auto u = mode_->webURL()) url = u->absoluteString();
    return RBUtils::_AutoCalcAggregate(std::dynamic_pointer_cast<RBSourceAggregateItem>(aggregate_),
                                       std::dynamic_pointer_cast<RBSourceItem>(source_), url,
                                       c ? std::max<std::int64_t>(c->contentLength(), 0) : 0,
                                       c ? c->extractLength() : 0, addressOnly);
}

void RBReadModel::tryAddModelAccess() {
    auto sources = services().sources;
    if (mode_ && sources) sources->tryAddModelAccess(mode_, source_, aggregate_, [](const QXEModelPtr&, bool) {});
}

std::int64_t RBReadModel::tryOptionNumber(std::int64_t option, OptionResponse response) {
    std::weak_ptr<RBReadModel> weak = weakSelf();
    auto answer = [weak, response](std::int64_t o, bool ok) {
        if (response) response(weak.lock(), o, ok ? 1 : 0);
    };
    auto sources = services().sources;
    switch (option) {
    case 0:
    case 1:
        if (mode_ && sources)
            sources->trySaveModelFavor(mode_, option != 0, [answer, option](const QXEModelPtr&, bool ok) { answer(option, ok); });
        else if (mode_)
            answer(option, false);
        return 1;
    case 2: {
        const bool favored = mode_ && mode_->favored();
        if (response) response(selfPtr(), 2, favored ? 1 : 0);
        return favored ? 1 : 0;
    }
    case 3:
        if (mode_ && sources && mode_->existenceInDb())
            sources->trySaveModelsDelete({mode_}, true, [](bool) {},
                                         [answer](const std::vector<QXEModelPtr>&, bool ok) { answer(3, ok); });
        else
            answer(3, false);
        return -1;
    default: return -1;
    }
}

// ---- load bookkeeping

bool RBReadModel::testAndAddCommpand(std::int64_t part) {
    std::lock_guard lock(commandMutex_);
    auto& counter = commandInfos_[part];
    if (counter % 2 == 1) return false;
    ++counter;
    return true;
}

void RBReadModel::removeCommpand(std::int64_t part) {
    std::lock_guard lock(commandMutex_);
    if (auto it = commandInfos_.find(part); it != commandInfos_.end()) ++it->second;
}

bool RBReadModel::isExeCommpand(std::int64_t part) const {
    std::lock_guard lock(commandMutex_);
    auto it = commandInfos_.find(part);
    return it != commandInfos_.end() && it->second % 2 == 1;
}

// ---- loading

void RBReadModel::background(bool synchronous, std::function<void()> work) {
    if (synchronous) work();
    else corvik::QXDispatch::ASYN_UIBg(std::move(work));
}

void RBReadModel::reportLater(bool synchronous, std::function<void()> work) {
    if (synchronous) work();
    else corvik::QXDispatch::ASYN_Main(std::move(work));
}

bool RBReadModel::queryContent(std::int64_t kind) {
    auto news = services().news;
    OptInt idx;
    {
        std::lock_guard lock(contentMutex_);
        if (!content_ || !content_->idxValid()) return false;
        idx = content_->idx();
    }
    if (!news) return false;
    switch (kind) {
    case 0: {
        auto text = news->getAllDescFromModelContentId(idx);
        std::lock_guard lock(contentMutex_);
        if (filled(text)) content_->updateExContentFrom(text);
        return filled(text);
    }
    case 1: {
        auto text = news->getContentStringFromModelContentId(idx);
        std::lock_guard lock(contentMutex_);
        if (filled(text)) content_->updateContentFrom(text);
        return filled(text);
    }
    case 2: {
        auto text = news->getOExtractFromModelContentId(idx);
        std::lock_guard lock(contentMutex_);
        if (filled(text)) content_->updateOExtract(text);
        return filled(text);
    }
    case 3: {
        // The page stays compressed in the record, as stored.
        QXEModelContent stored;
        stored.setIdx(idx);
        const bool read = news->synGetContentODataFromDB(stored);
        const auto data = stored.odata();
        std::lock_guard lock(contentMutex_);
        if (read && data && !data->empty()) content_->setOdata(data);
        return read && data && !data->empty();
    }
    case 4: {
        auto both = news->getContentAndOExtractFromModelContentId(idx);
        std::lock_guard lock(contentMutex_);
        bool any = false;
        if (const pf::Value* v = both.find("content"); v && v->isString() && !v->asString().empty()) {
            content_->updateContentFrom(v->asString());
            any = true;
        }
        if (const pf::Value* v = both.find("oextract"); v && v->isString() && !v->asString().empty()) {
            content_->updateOExtract(v->asString());
            any = true;
        }
        return any;
    }
    default: return false;
    }
}

void RBReadModel::asynReadyData(bool asynchronous, std::int64_t part) {
    // One step: a second request while the part loads is dropped.
    if (!testAndAddCommpand(part)) return;
    std::weak_ptr<RBReadModel> weak = weakSelf();
    synReadyData(!asynchronous, part, [weak](std::int64_t p, bool success, const pf::Dictionary& info) {
        auto self = weak.lock();
        if (!self) return;
        self->removeCommpand(p);
        if (auto block = self->readyDataFinished()) block(self, p, success, info);
    });
}

void RBReadModel::synReadyData(bool synchronous, std::int64_t part, Completion completion) {
    auto self = selfPtr();
    if (!mode_) {
        reportLater(synchronous, [completion, part] { completion(part, false, {}); });
        return;
    }
    if (part == 2) {
        autoReadyExtract(2, synchronous, std::move(completion));
        return;
    }
    if (part == 1) {
        if (needReloadOrginalData()) {
            background(synchronous, [self, completion] {
                const bool ok = self->queryContent(3);
                completion(1, ok, pf::Dictionary{{"odata", "1"}});
            });
        } else {
            completion(1, currentOrginalContentValid(), {});
        }
        return;
    }
    if (part != 0) {
        reportLater(synchronous, [completion, part] { completion(part, false, {}); });
        return;
    }
    bool fc = false, fe = false;
    {
        std::lock_guard lock(contentMutex_);
        fc = content_ && content_->needFillContent();
        fe = content_ && content_->needFillExtract();
    }
    if (fc || fe) {
        if (!fc) {
            autoReadyExtract(0, synchronous, std::move(completion));
            return;
        }
        background(synchronous, [self, completion, fe] {
            const bool ok = self->queryContent(fe ? 4 : 1);
            completion(0, ok, {});
        });
        return;
    }
    completion(0, currentContentValid(), {});
}

bool RBReadModel::contentOfflineExtract() const {
    auto source = std::dynamic_pointer_cast<RBSourceItem>(source_);
    auto item = source ? source->item() : nullptr;
    auto style = item ? item->olStyles() : nullptr;
    return style && style->bContentExtract;
}

void RBReadModel::autoReadyExtract(std::int64_t part, bool synchronous, Completion completion) {
    auto self = selfPtr();
    auto info = [self] {
        auto c = self->contentSnapshot();
        return c && filled(c->excontent()) ? pf::Dictionary{{"extractReadyFlag", "1"}} : pf::Dictionary{};
    };
    bool needFill = false, reExtract = false;
    {
        std::lock_guard lock(contentMutex_);
        needFill = content_ && content_->needFillExtract();
        reExtract = content_ && content_->needReExtractFromOData();
    }
    if (needFill) {
        background(synchronous, [self, completion, part, info] {
            const bool ok = self->queryContent(2);
            completion(part, ok, info());
        });
        return;
    }
    const bool valid = currentExtractContentValid();
    if (!valid && reExtract && contentOfflineExtract()) {
        auto afterExtract = [self, completion, part, info] {
            completion(part, self->currentExtractContentValid(), info());
        };
        if (needReloadOrginalData()) {
            background(synchronous, [self, completion, part, synchronous, afterExtract] {
                if (!self->queryContent(3)) {
                    completion(part, false, {});
                    return;
                }
                self->extractContentFromOrginalData(synchronous, afterExtract);
            });
        } else {
            extractContentFromOrginalData(synchronous, afterExtract);
        }
        return;
    }
    reportLater(synchronous, [completion, part, valid] { completion(part, valid, {}); });
}

void RBReadModel::extractContentFromOrginalData(bool synchronous, std::function<void()> done) {
    auto c = contentSnapshot();
    auto extract = services().extract;
    if (!mode_ || !c || c->oContentLength() <= 0 || !extract) {
        done();
        return;
    }
    auto self = selfPtr();
    background(synchronous, [self, extract, done] {
        // The extractor fills a copy on its own thread; the results join the
        // shared record under its lock.
        QXEModelContentPtr work;
        {
            std::lock_guard lock(self->contentMutex_);
            if (self->content_) work = std::make_shared<QXEModelContent>(*self->content_);
        }
        if (!work) return done();
        extract(self->mode_, work, self->source_, [self, work, done] {
            {
                std::lock_guard lock(self->contentMutex_);
                if (self->content_) {
                    if (filled(work->oExtract())) self->content_->updateOExtract(work->oExtract());
                    if (filled(work->excontent())) self->content_->updateExContentFrom(work->excontent());
                    if (work->hasOthers()) self->content_->updateOthers(work->others());
                }
            }
            done();
        });
    });
}

bool RBReadModel::readyDataFinishedFor(std::int64_t part) const {
    if (isExeCommpand(part)) return false;
    switch (part) {
    case 2: return currentExtractContentValid();
    case 1: return currentOrginalContentValid();
    case 0: return currentContentValid() || webOpenType() == 0;
    default: return false;
    }
}

bool RBReadModel::shouldUseOptionData(std::int64_t part) const {
    switch (part) {
    case 0: return havePageHtml();
    case 1: {
        auto c = contentSnapshot();
        return c && !needReloadOrginalData() && filled(c->orginalHtmlPage());
    }
    case 2: return needExtractContent();
    default: return false;
    }
}

// ---- what the page needs

std::string RBReadModel::siteTitle() const { return source_ ? source_->title() : std::string(); }

OptText RBReadModel::title() const { return mode_ ? mode_->showTitle() : std::nullopt; }

OptText RBReadModel::pageExtractHtml() const {
    std::lock_guard lock(contentMutex_);
    if (!content_ || content_->needFillExtract()) return std::nullopt;
    // The extracted article's HTML; its plain text when only that is kept.
    OptText text = filled(content_->oExtract()) ? content_->oExtract() : content_->excontent();
    if (!filled(text)) return std::nullopt;
    return RBHtmlSanitizer::sanitize(*text, htmlLink());
}

OptText RBReadModel::orginalPageHtml() {
    if (!mode_ || needReloadOrginalData()) return std::nullopt;
    std::lock_guard lock(contentMutex_);
    return content_ ? content_->orginalHtmlPage() : std::nullopt;
}

bool RBReadModel::havePageHtml() const {
    auto c = contentSnapshot();
    if (!c) return false;
    return c->extractLength() > 49 || c->contentLength() >= 50;
}

bool RBReadModel::isWebHistory() const { return mode_ && mode_->browsed(); }

bool RBReadModel::contentInValid() const { return !content_ && mode_ && mode_->isSimulateWebURL(); }

OptText RBReadModel::adj_commentsUrl() const { return mode_ ? mode_->adj_commentsUrl() : std::nullopt; }

std::string RBReadModel::sourceTitle() const {
    if (source_) return source_->title();
    return aggregate_ ? aggregate_->title() : std::string();
}

pf::ObjectPtr RBReadModel::sourceObject() const { return source_ ? source_ : aggregate_; }

bool RBReadModel::currentContentValid() const {
    std::lock_guard lock(contentMutex_);
    return content_ && (filled(content_->content()) || filled(content_->oExtract()));
}

bool RBReadModel::currentOrginalContentValid() const {
    std::lock_guard lock(contentMutex_);
    return content_ && content_->oContentLength() >= 1 && content_->odata() && !content_->odata()->empty();
}

bool RBReadModel::currentExtractContentValid() const {
    std::lock_guard lock(contentMutex_);
    return content_ && content_->extractLength() >= 1 && filled(content_->oExtract());
}

bool RBReadModel::needReloadAllDesc() const {
    std::lock_guard lock(contentMutex_);
    return content_ && content_->needFillExContent();
}

bool RBReadModel::needReloadOrginalData() const {
    std::lock_guard lock(contentMutex_);
    return content_ && content_->needFillOData();
}

bool RBReadModel::isMarkdownDocument() const { return mode_ && lowerExtension(webURL()) == "md"; }

bool RBReadModel::needExtractContent() const {
    if (!mode_) return false;
    if (isMarkdownDocument()) return false;
    auto c = contentSnapshot();
    return c && c->extractLength() > 9 && lastHtmPageFillTyle_.load() != 1;
}

OptText RBReadModel::author() const { return mode_ ? mode_->author() : std::nullopt; }
OptText RBReadModel::date() const { return mode_ ? mode_->date() : std::nullopt; }

OptText RBReadModel::from() const {
    OptText out;
    if (mode_ && mode_->cacheDBObject()) {
        const auto& row = mode_->cacheDBObject();
        if (filled(row->dbSubDesc1())) out = row->dbSubDesc1();
        else if (filled(row->dbSource())) out = row->dbSource();
        else if (const pf::Value* v = row->others().find("from"); v && v->isString() && !v->asString().empty())
            out = v->asString();
    }
    if (!out && source_ && !source_->title().empty()) out = source_->title();
    return out;
}

OptText RBReadModel::subfrom() const {
    if (!mode_ || !mode_->cacheDBObject()) return std::nullopt;
    const auto& row = mode_->cacheDBObject();
    if (!filled(row->dbSubDesc1())) return std::nullopt;
    if (filled(row->dbSource())) return row->dbSource() == row->dbSubDesc1() ? std::nullopt : row->dbSource();
    return mode_->oCategory();
}

OptText RBReadModel::htmlLink() const {
    if (!mode_) return std::nullopt;
    std::string link;
    if (auto u = mode_->webURL()) link = u->absoluteString();
    if (link.size() <= 3 && mode_->cacheDBObject()) {
        const pf::Value* v = mode_->cacheDBObject()->others().find("link");
        link = v && v->isString() ? v->asString() : std::string();
    }
    return link.empty() ? std::nullopt : OptText(link);
}

OptText RBReadModel::rssLink() const {
    return mode_ && mode_->cacheDBObject() ? mode_->cacheDBObject()->dbReferer() : std::nullopt;
}

namespace {
std::optional<pf::Array> playList(const QXEModelPtr& mode, bool audio) {
    if (!mode) return std::nullopt;
    pf::Array list;
    std::set<std::string> seen;
    if (auto podcast = mode->podcastItem(); podcast && podcast->enclisureList) {
        for (const auto& e : *podcast->enclisureList) {
            if (!e || !e->url().isString() || e->url().asString().empty()) continue;
            const std::string url = e->url().asString();
            if (audio && seen.count(url)) continue;
            seen.insert(url);
            pf::Dictionary d{{"url", url}};
            if (podcast->image().isString()) d.set("image", podcast->image());
            if (audio) d.set("name", mode->showTitle().value_or(""));
            list.push_back(d);
        }
    }
    auto others = audio ? mode->otherAudioEnclosureList() : mode->otherVideoEnclosureList();
    for (const auto& entry : others.value_or(pf::Array{})) {
        if (!entry.isDictionary()) continue;
        const pf::Value* u = entry.asDictionary().find("url");
        if (!u || !u->isString() || u->asString().empty() || seen.count(u->asString())) continue;
        seen.insert(u->asString());
        list.push_back(pf::Dictionary{{"url", u->asString()}});
    }
    return list;
}
}  // namespace

std::optional<pf::Array> RBReadModel::getAudioList() const { return playList(mode_, true); }
std::optional<pf::Array> RBReadModel::getVideoList() const { return playList(mode_, false); }

}  // namespace lunvex::reader
