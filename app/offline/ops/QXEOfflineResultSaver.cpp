#include "app/offline/ops/QXEOfflineResultSaver.h"

#include <chrono>

#include "app/feeds/parser/FeedTextServices.h"
#include "foundation/log/Log.h"
#include "foundation/text/Utf16.h"
#include "foundation/value/JSON.h"

namespace lunvex {

namespace {

double saverNow() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

std::optional<pf::Array> imageArray(const std::vector<std::string>& images) {
    if (images.empty()) return std::nullopt;
    pf::Array a;
    for (const auto& i : images) a.push_back(pf::Value(i));
    return a;
}

std::optional<std::vector<std::string>> imageList(const std::optional<pf::Array>& a) {
    if (!a) return std::nullopt;
    std::vector<std::string> out;
    for (const auto& v : *a)
        if (v.isString()) out.push_back(v.asString());
    return out;
}

void giveImages(const QXEModelPtr& model, QXEModelContent& body, const std::vector<std::string>& images) {
    if (images.empty()) return;
    if (body.updateOtherExtensonImages(imageArray(images)) && model)
        model->setMExtensionImages(imageList(body.otherExtensonImages()));
}

}  // namespace

bool QXEOfflineResultSaver::handleSourceItem(const QXEOfflineSource* source, std::optional<QXENOLTask>& task,
                                             const QXEModelPtr& model, const QXEModelContentPtr& content,
                                             const std::optional<pf::Data>& result,
                                             const std::optional<std::string>& extractContent,
                                             const std::optional<std::string>& extractTextContent,
                                             const std::vector<std::string>& extractImages,
                                             const pf::Dictionary& extractOthers,
                                             const std::optional<pf::Error>& error, std::int64_t netState,
                                             bool cancelled) {
    const auto& mg = tasks_->manager();
    std::int64_t newState = task ? task->state : kOLStateNew;
    std::int64_t attempts = 0, failures = 0;
    bool answer = false;
    const std::int64_t code = error ? error->code : 0;
    if (cancelled) {
        newState = kOLStateCancelled;
    } else if (error && code == 1) {
        newState = kOLStateNoAddress;
        if (task) task->disable = true;
        attempts = 1;
        answer = true;
    } else if (error && code == -3) {
        newState = kOLStateHTTPFailed;
        attempts = failures = netState > 0 ? 1 : 0;
        answer = true;
    } else if (error && code == 2) {
        newState = kOLStateNotParsed;
    } else if (error && code == 3) {
        newState = kOLStateNoContent;
    }

    if (result && !result->empty()) {
        QXEModelContentPtr body = content;
        if (body) {
            body->updateOExtract(extractContent);
            body->updateODataFromData(result);
            body->updateOthers(extractOthers);
            giveImages(model, *body, extractImages);
            const auto& row = model ? model->cacheDBObject() : nullptr;
            if (!body->mid()) body->setMid(task && task->mdid ? task->mdid : (row ? row->dbNid() : std::nullopt));
            if (!body->rid()) body->setRid(task && task->mrid ? task->mrid : (row ? row->dbIfid() : std::nullopt));
            if (!body->cateid()) body->setCateid(source && source->cateid ? source->cateid : (row ? row->dbIfcateid() : std::nullopt));
            if (!body->gid()) body->setGid(source && source->gid ? source->gid : (row ? row->dbIfgid() : std::nullopt));
        } else {
            body = std::make_shared<QXEModelContent>();
            if (task) {
                body->setMid(task->mdid);
                body->setRid(task->mrid);
            }
            if (source) {
                body->setCateid(source->cateid);
                body->setGid(source->gid);
            }
            // An existing body row is found by the article id, keeping its stored text.
            body->updateOExtract(extractContent);
            body->updateODataFromData(result);
            body->setOthers(extractOthers);
            giveImages(model, *body, extractImages);
            body->updateExContentFrom(extractTextContent);
        }
        bool saved = false;
        auto q = mg->dataDB();
        if (q) {
            q->inTransaction([&](pf::sql::Database& db) {
                if (!mg->_updateOrInsertContentItemToDB(*body, false, db) || !body->idx()) {
                    pf::log::write("update model content failed!");
                    return true;
                }
                QXEModelPtr article = model;
                if (!article && task && task->mdid) article = mg->getModeFromMemeory(task->mdid);
                const auto& row = article ? article->cacheDBObject() : nullptr;
                pf::Dictionary changes;
                if (!row || row->dbIfcontentid() != body->idx()) changes.set("ifcontentid", *body->idx());
                std::optional<std::string> desc;
                const bool textGiven = extractTextContent && !extractTextContent->empty();
                if (textGiven && body->excontent() && !body->excontent()->empty()) {
                    std::optional<std::string> current;
                    if (article) {
                        current = article->showDesc();
                    } else if (task && task->mdid) {
                        auto rs = db.query("select desc from manews where nid=?", {*task->mdid});
                        if (rs && rs->next()) current = rs->optionalString("desc");
                    }
                    if (pf::text::length(current.value_or("")) <= 5) {
                        std::string made = qx_cellValidDesc(*extractTextContent);
                        if (!made.empty()) {
                            desc = made;
                            changes.set("desc", made);
                        }
                    }
                }
                if (!task || !task->mdid) {
                    pf::log::write("update model ifcontentid failed!");
                    return true;
                }
                // An article row that needs no change is already up to date.
                if (!changes.empty()) {
                    changes.set("udate", saverNow());
                    if (!mg->updateTable("manews", "nid", pf::Value(*task->mdid), changes, db)) {
                        pf::log::write("update model ifcontentid failed!");
                        return true;
                    }
                }
                if (row) {
                    row->setDbIfcontentid(body->idx());
                    row->setDbOLen(body->oLen());
                    row->setDbOExtractLen(body->oExtractLen());
                    row->setDbUdate(pf::Date::now());
                    if (desc) {
                        row->setDbAllDesc(body->excontent());
                        row->setDbAllDescLen(body->excontentLen());
                        row->setDbDesc(desc);
                    }
                }
                if (!task->contentid) task->contentid = body->idx();
                saved = true;
                std::int64_t state = kOLStateSaved;
                if (error && body->extractLength() <= 0) state = newState;
                newState = state;
                task->state = state;
                task->dcount += 1;
                if (body->oContentLength() > 0) task->olLevel = 3;
                if (body->extractLength() > 0) task->olLevel = 4;
                if (!tasks_->updateOLTask(*task, db)) pf::log::write("update model offline task  failed!");
                return true;
            });
        }
        if (!saved) {
            newState = kOLStateSaveFailed;
            attempts += 1;
            failures += 1;
        }
        answer = true;
    }
    if (task) {
        if (attempts > 0) task->dcount += 1;
        if (failures > 0) task->errorCount += 1;
        task->state = newState;
        if (!tasks_->updateOLTask(*task)) pf::log::write("update model offline task state failed!");
    }
    return answer;
}

bool QXEOfflineResultSaver::handleExtractFromODataSourceItem(const QXEOfflineSource*, const QXEModelPtr& model,
                                                             const QXEModelContentPtr& content,
                                                             std::optional<QXENOLTask>& task,
                                                             const std::optional<std::string>& extractContent,
                                                             const std::optional<std::string>& extractTextContent,
                                                             const std::vector<std::string>& extractImages) {
    if (!content || !model || !model->cacheDBObject()) return false;
    const auto& mg = tasks_->manager();
    auto& row = *model->cacheDBObject();
    pf::Dictionary bodyChanges, articleChanges;
    int count = 0;
    if (extractContent) {
        content->updateOExtract(extractContent);
        bodyChanges.set("oextract", *extractContent);
        bodyChanges.set("oextractlen", content->extractLength());
        row.setDbOExtractLen(content->oExtractLen());
        count += 1;
    }
    if (extractTextContent) {
        if (!content->excontent() || *content->excontent() != *extractTextContent) {
            content->updateExContentFrom(extractTextContent);
            row.setDbAllDesc(extractTextContent);
            row.setDbAllDescLen(content->excontentLen());
            bodyChanges.set("excontent", *extractTextContent);
            bodyChanges.set("excontentLen", content->allDescLength());
            count += 2;
        }
        if (pf::text::length(model->showDesc().value_or("")) <= 5) {
            std::string made = qx_cellValidDesc(*extractTextContent);
            if (!made.empty()) articleChanges.set("desc", made);
        }
    }
    if (!extractImages.empty() && content->updateOtherExtensonImages(imageArray(extractImages))) {
        model->setMExtensionImages(imageList(content->otherExtensonImages()));
        bodyChanges.set("others", pf::jsonSerialize(pf::Value(content->others())).value_or("{}"));
        count += 1;
    }
    if (count == 0 && articleChanges.empty()) return false;
    bool answer = true;
    auto q = mg->dataDB();
    if (!q) return false;
    q->inTransaction([&](pf::sql::Database& db) {
        if (!bodyChanges.empty()) {
            bodyChanges.set("udate", saverNow());
            if (!content->idx() || !mg->updateTable("manews_content", "idx", pf::Value(*content->idx()), bodyChanges, db)) {
                pf::log::write("update content info failed!");
                answer = false;
            }
        }
        if (!articleChanges.empty() && row.dbNid()) {
            articleChanges.set("udate", saverNow());
            if (mg->updateTable("manews", "nid", pf::Value(*row.dbNid()), articleChanges, db)) {
                row.setDbUdate(pf::Date::now());
                if (articleChanges.contains("desc")) row.setDbDesc(articleChanges.get("desc").asString());
                if (!row.dbIfcontentid()) row.setDbIfcontentid(content->idx());
            } else {
                pf::log::write("update content info failed!");
                answer = false;
            }
        }
        return true;
    });
    if (count > 0 && answer) {
        if (!task) {
            if (extractContent) {
                pf::log::write("update model offline task state failed!");
                answer = false;
            }
            return answer;
        }
        const bool stateChanged = task->state != kOLStateSaved;
        task->state = kOLStateSaved;
        bool save = stateChanged;
        if (extractContent && !extractContent->empty() && task->olLevel != 4) {
            task->olLevel = 4;
            save = true;
        }
        if (save && !tasks_->updateOLTask(*task)) {
            pf::log::write("update model offline task state failed!");
            answer = false;
        }
    }
    return answer;
}

bool QXEOfflineResultSaver::handleDownloadODataSourceItem(const QXEOfflineSource*, const QXEModelPtr& model,
                                                          const QXEModelContentPtr& content,
                                                          std::optional<QXENOLTask>& task,
                                                          const std::optional<pf::Data>& odata) {
    if (!odata || odata->empty() || !content) return false;
    const auto& mg = tasks_->manager();
    content->updateODataFromData(odata);
    bool answer = false;
    auto q = mg->dataDB();
    if (!q || !content->idx()) {
        pf::log::write("update content info failed!");
        return false;
    }
    q->inTransaction([&](pf::sql::Database& db) {
        pf::Dictionary changes{{"odata", *content->odata()}, {"oLen", content->oContentLength()}, {"udate", saverNow()}};
        answer = mg->updateTable("manews_content", "idx", pf::Value(*content->idx()), changes, db);
        if (!answer) pf::log::write("update content info failed!");
        return true;
    });
    if (answer && model && model->cacheDBObject()) model->cacheDBObject()->setDbOLen(content->oLen());
    if (!answer) return false;
    if (!task) {
        pf::log::write("update model offline task state failed!");
        return false;
    }
    const bool stateChanged = task->state != kOLStateSaved;
    task->state = kOLStateSaved;
    bool save = stateChanged;
    if (task->olLevel <= 2) {
        task->olLevel = 3;
        save = true;
    }
    if (save) {
        answer = tasks_->updateOLTask(*task);
        if (!answer) pf::log::write("update model offline task state failed!");
    }
    return answer;
}

}  // namespace lunvex
