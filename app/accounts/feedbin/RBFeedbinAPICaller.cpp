#include "app/accounts/feedbin/RBFeedbinAPICaller.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <map>

#include "app/accounts/transport/RBHTTPHelpers.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/url/PercentEncoding.h"
#include "foundation/value/JSON.h"

namespace lunvex::accounts {

namespace rb_feedbin_api_detail {
constexpr const char* kXMLContentType = "text/xml; charset=utf-8";

std::string queryOf(const std::map<std::string, std::string>& items) {
    std::string out;
    auto allowed = pf::url::AllowedSet::unreserved();
    for (const auto& [key, value] : items) {
        if (!out.empty()) out += '&';
        out += pf::url::addingPercentEncoding(key, allowed).value_or("");
        out += '=';
        out += pf::url::addingPercentEncoding(value, allowed).value_or("");
    }
    return out;
}

std::string joined(const std::vector<std::int64_t>& ids) {
    std::string out;
    for (auto id : ids) {
        if (!out.empty()) out += ',';
        out += std::to_string(id);
    }
    return out;
}

pf::Date threeMonthsBefore(const pf::Date& now) {
    std::time_t t = static_cast<std::time_t>(now.secondsSince1970);
    std::tm tm{};
    gmtime_r(&t, &tm);
    tm.tm_mon -= 3;
    return pf::Date{static_cast<double>(timegm(&tm))};
}

TransportJsonHandler arrayHandler() {
    return [](const pf::Data& data) -> pf::Value {
        auto parsed = pf::jsonParse(data.view());
        if (parsed && parsed->isArray()) return *parsed;
        return pf::Value(pf::Array{});
    };
}

TransportJsonHandler idsHandler() {
    return [](const pf::Data& data) -> pf::Value {
        auto parsed = pf::jsonParse(data.view());
        if (parsed && parsed->isArray()) return *parsed;
        return pf::Value();
    };
}

TransportJsonHandler objectHandler() {
    return [](const pf::Data& data) -> pf::Value {
        auto object = RBTransportJsonBase::jsonObjectFromData(data);
        return object ? pf::Value(*object) : pf::Value();
    };
}

std::vector<std::int64_t> idsOf(const pf::Value& array) {
    std::vector<std::int64_t> out;
    for (const auto& v : array.asArray())
        if (v.isInteger() || v.isReal()) out.push_back(v.integerValue());
    return out;
}

bool ok(const TransportResponse& response, const TransportError& error) { return response && error.isNoError(); }
}  // namespace rb_feedbin_api_detail

std::optional<pf::Date> retryAfterDate(const std::string& value, const pf::Date& now) {
    if (!value.empty() && std::all_of(value.begin(), value.end(), [](unsigned char c) { return std::isdigit(c); }))
        return now.addingSeconds(std::stod(value));
    return parseHTTPDate(value);
}

RBFeedbinAPICaller::RBFeedbinAPICaller(std::shared_ptr<RBTransport> transport)
    : feedbinBaseURL(*pf::URL::parse(kFeedbinDefaultBaseURL)), transport_(std::move(transport)) {}

void RBFeedbinAPICaller::suspend() {
    transport_->cancelAll();
    suspended_ = true;
}

void RBFeedbinAPICaller::cleanAllConditionalGet() {
    if (auto metadata = accountMetadata.lock())
        metadata->removeConditionalGetInfoForKeys({RBConditionalGetKeys::subscriptions, RBConditionalGetKeys::tags,
                                                   RBConditionalGetKeys::taggings, RBConditionalGetKeys::unreadEntries,
                                                   RBConditionalGetKeys::starredEntries});
}

std::optional<std::int64_t> RBFeedbinAPICaller::extractPageNumber(const std::string& url) {
    auto parsed = pf::URL::parse(url);
    std::string query = parsed ? parsed->query().value_or("") : "";
    std::size_t start = 0;
    while (start <= query.size()) {
        std::size_t end = query.find('&', start);
        if (end == std::string::npos) end = query.size();
        std::string item = query.substr(start, end - start);
        if (item.rfind("page=", 0) == 0) {
            std::string digits = item.substr(5);
            if (digits.empty() || digits.size() > 18 ||
                !std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); }))
                return std::nullopt;
            return std::stoll(digits);
        }
        start = end + 1;
    }
    return std::nullopt;
}

pf::URL RBFeedbinAPICaller::urlFor(const std::string& path, const std::string& query) const {
    std::string text = feedbinBaseURL.absoluteString();
    if (!text.empty() && text.back() != '/') text += '/';
    text += path;
    if (!query.empty()) text += "?" + query;
    return *pf::URL::parse(text);
}

bool RBFeedbinAPICaller::mayRequest(const std::function<void(const TransportError&)>& fail) {
    auto failOnMain = [fail](TransportError error) {
        pf::DispatchQueue::main()->async([fail, error = std::move(error)] { fail(error); });
    };
    if (!credentials) {
        failOnMain(TransportError::STATUES(pf::Error(kFeedbinAPICallerDomain, 401), 401));
        return false;
    }
    if (auto until = blockedUntil(); until && until->timeIntervalSinceNow() > 0) {
        failOnMain(TransportError::STATUES(std::nullopt, 429));
        return false;
    }
    return true;
}

std::optional<pf::URLRequest> RBFeedbinAPICaller::makeRequest(const pf::URL& url, const char* conditionalKey) const {
    std::optional<RBHTTPConditionalGetInfo> conditional;
    if (conditionalKey)
        if (auto metadata = accountMetadata.lock()) conditional = metadata->conditionalGetInfo(conditionalKey);
    return requestWithCredentials(url, credentials, conditional);
}

void RBFeedbinAPICaller::noteReply(const TransportResponse& response) {
    if (!response) return;
    if (response->statusCode == 429 || response->statusCode >= 500) {
        if (auto value = response->headers.value("Retry-After"))
            if (auto until = retryAfterDate(*value, pf::Date::now())) blockedUntil_ = until->secondsSince1970;
    }
}

// A reply that is dropped while the caller is suspended and otherwise notes
// the response's limits before it is handed on.
RBFeedbinAPICaller::Reply RBFeedbinAPICaller::guardedReply(Reply reply) {
    std::weak_ptr<RBFeedbinAPICaller> weakSelf = weak_from_this();
    return [weakSelf, reply = std::move(reply)](const TransportResponse& response, const pf::Value& value,
                                                const TransportError& error) {
        auto self = weakSelf.lock();
        if (self && self->suspended_) {
            reply(std::nullopt, pf::Value(), TransportError::SUSPENDED());
            return;
        }
        if (self) self->noteReply(response);
        reply(response, value, error);
    };
}

void RBFeedbinAPICaller::getJSON(pf::URLRequest request, TransportJsonHandler handler, Reply reply,
                                 TransportOptions options) {
    transport_->sendJSON(std::move(request), std::move(handler), guardedReply(std::move(reply)), options);
}

void RBFeedbinAPICaller::sendBody(pf::URLRequest request, const std::string& method, pf::Data body,
                                  TransportJsonHandler handler, Reply reply, TransportOptions options) {
    transport_->sendJSONData(std::move(request), method, std::move(body), std::move(handler),
                             guardedReply(std::move(reply)), options);
}

void RBFeedbinAPICaller::storeConditionalGet(const char* key, const TransportResponse& response) {
    if (!response) return;
    if (auto metadata = accountMetadata.lock())
        metadata->setConditionalGetInfo(RBHTTPConditionalGetInfo::fromResponse(*response), key);
}

void RBFeedbinAPICaller::validateCredentials(
    std::function<void(std::optional<RBCredentials>, const TransportError&)> completion) {
    if (!credentials) {
        auto error = suspended_ ? TransportError::SUSPENDED() : TransportError::NODATA();
        pf::DispatchQueue::main()->async([completion, error] {
            if (completion) completion(std::nullopt, error);
        });
        return;
    }
    auto sent = *credentials;
    auto request = makeRequest(urlFor("authentication.json"), nullptr);
    std::weak_ptr<RBFeedbinAPICaller> weakSelf = weak_from_this();
    getJSON(*request, nullptr, [weakSelf, sent, completion](const TransportResponse&, const pf::Value&, const TransportError& error) {
        if (!completion) return;
        if (error.isSuspended()) return completion(std::nullopt, error);
        if (error.isStatusUnauthorizedError()) return completion(std::nullopt, error);
        auto self = weakSelf.lock();
        completion(self && self->credentials ? self->credentials : std::optional<RBCredentials>(sent), error);
    });
}

void RBFeedbinAPICaller::importOPML(pf::Data opml,
                                    std::function<void(std::optional<RBFeedbinImportResult>, const TransportError&)> completion) {
    if (!mayRequest([completion](const TransportError& e) { if (completion) completion(std::nullopt, e); })) return;
    auto request = makeRequest(urlFor("imports.json"), nullptr);
    request->addValue(rb_feedbin_api_detail::kXMLContentType, HK::contentType);
    // The import answer is read whatever its status.
    std::weak_ptr<RBFeedbinAPICaller> weakSelf = weak_from_this();
    transport_->send(*request, HTTPMethod::POST, std::move(opml),
                     [weakSelf, completion](const TransportResponse& response, const std::optional<pf::Data>& body,
                                            const TransportError& error) {
                         auto self = weakSelf.lock();
                         if (!completion) return;
                         if (self && self->suspended_) return completion(std::nullopt, TransportError::SUSPENDED());
                         if (self) self->noteReply(response);
                         std::optional<RBFeedbinImportResult> result;
                         if (body) result = RBTransportJsonBase::TransportJsonObjectFromData<RBFeedbinImportResult>(*body);
                         completion(result, error);
                     });
}

void RBFeedbinAPICaller::retrieveOPMLImportResult(
    std::int64_t importID, std::function<void(std::optional<RBFeedbinImportResult>, const TransportError&)> completion) {
    if (!mayRequest([completion](const TransportError& e) { if (completion) completion(std::nullopt, e); })) return;
    auto request = makeRequest(urlFor("imports/" + std::to_string(importID) + ".json"), nullptr);
    getJSON(*request, rb_feedbin_api_detail::objectHandler(),
            [completion](const TransportResponse&, const pf::Value& value, const TransportError& error) {
                if (!completion) return;
                std::optional<RBFeedbinImportResult> result;
                if (value.isDictionary()) {
                    result.emplace();
                    result->updateFromTransportJson(value.asDictionary());
                }
                completion(result, error);
            });
}

void RBFeedbinAPICaller::retrieveTags(ListCompletion<RBFeedbinTag> completion) {
    if (!mayRequest([completion](const TransportError& e) { if (completion) completion(std::nullopt, e); })) return;
    auto request = makeRequest(urlFor("tags.json"), RBConditionalGetKeys::tags);
    std::weak_ptr<RBFeedbinAPICaller> weakSelf = weak_from_this();
    getJSON(*request, rb_feedbin_api_detail::arrayHandler(),
            [weakSelf, completion](const TransportResponse& response, const pf::Value& value, const TransportError& error) {
                std::optional<std::vector<RBFeedbinTag>> list;
                if (value.isArray()) list = feedbinRecordsFromJSONArray<RBFeedbinTag>(value);
                if (auto self = weakSelf.lock(); self && list && rb_feedbin_api_detail::ok(response, error))
                    self->storeConditionalGet(RBConditionalGetKeys::tags, response);
                if (completion) completion(std::move(list), error);
            });
}

void RBFeedbinAPICaller::renameTag(const std::string& oldName, const std::string& newName, ErrorCompletion completion) {
    if (!mayRequest([completion](const TransportError& e) { if (completion) completion(e); })) return;
    RBFeedbinRenameTag body;
    body.oldName = oldName;
    body.mNewName = newName;
    auto request = makeRequest(urlFor("tags.json"), nullptr);
    request->addValue(kJSONContentType, HK::contentType);
    sendBody(*request, HTTPMethod::POST, *body.transportJsonData(), nullptr,
             [completion](const TransportResponse&, const pf::Value&, const TransportError& error) {
                 if (completion) completion(error);
             });
}

void RBFeedbinAPICaller::retrieveSubscriptions(ListCompletion<RBFeedbinSubscription> completion) {
    if (!mayRequest([completion](const TransportError& e) { if (completion) completion(std::nullopt, e); })) return;
    auto request = makeRequest(urlFor("subscriptions.json", "mode=extended"), RBConditionalGetKeys::subscriptions);
    std::weak_ptr<RBFeedbinAPICaller> weakSelf = weak_from_this();
    getJSON(*request, rb_feedbin_api_detail::arrayHandler(),
            [weakSelf, completion](const TransportResponse& response, const pf::Value& value, const TransportError& error) {
                std::optional<std::vector<RBFeedbinSubscription>> list;
                if (value.isArray()) list = feedbinRecordsFromJSONArray<RBFeedbinSubscription>(value);
                if (auto self = weakSelf.lock(); self && list && rb_feedbin_api_detail::ok(response, error))
                    self->storeConditionalGet(RBConditionalGetKeys::subscriptions, response);
                if (completion) completion(std::move(list), error);
            });
}

void RBFeedbinAPICaller::createSubscription(
    const std::string& url, std::function<void(std::optional<RBCreateSubscriptionResult>, const TransportError&)> completion) {
    if (!mayRequest([completion](const TransportError& e) { if (completion) completion(std::nullopt, e); })) return;
    RBFeedbinCreateSubscription body;
    body.feedURL = url;
    auto request = makeRequest(urlFor("subscriptions.json", "mode=extended"), nullptr);
    request->addValue(kJSONContentType, HK::contentType);
    // The service's 302 means "already subscribed": read, never followed.
    sendBody(
        *request, HTTPMethod::POST, *body.transportJsonData(), [](const pf::Data& data) {
            auto parsed = pf::jsonParse(data.view());
            return parsed ? *parsed : pf::Value();
        },
        [completion](const TransportResponse& response, const pf::Value& value, const TransportError& error) {
            if (!completion) return;
            if (!response) return completion(std::nullopt, error);
            switch (response->statusCode) {
            case 201:
                if (value.isDictionary()) {
                    RBFeedbinSubscription created;
                    created.updateFromTransportJson(value.asDictionary());
                    return completion(RBCreateSubscriptionResult::CSResultCreated(std::move(created)), TransportError::NOERROR());
                }
                return completion(std::nullopt, value.isNull() ? TransportError::NODATA() : error);
            case 300: {
                // The service answers its choices as an array of candidates.
                std::vector<RBFeedbinSubscriptionChoice> choices;
                if (value.isArray()) choices = feedbinRecordsFromJSONArray<RBFeedbinSubscriptionChoice>(value);
                else if (value.isDictionary()) {
                    choices.emplace_back();
                    choices.back().updateFromTransportJson(value.asDictionary());
                }
                if (choices.empty()) return completion(std::nullopt, value.isNull() ? TransportError::NODATA() : error);
                return completion(RBCreateSubscriptionResult::CSResultMultipleChoice(std::move(choices)),
                                  TransportError::NOERROR());
            }
            case 302:
                return completion(RBCreateSubscriptionResult::CSResultAlreadySubscribed(), TransportError::NOERROR());
            case 404:
                return completion(RBCreateSubscriptionResult::CSResultNotFound(), TransportError::NOERROR());
            default:
                // 401 and 403 stay credential errors.
                return completion(std::nullopt, error);
            }
        },
        TransportOptions{false});
}

void RBFeedbinAPICaller::renameSubscription(const std::string& subscriptionID, const std::string& newName,
                                            ErrorCompletion completion) {
    if (!mayRequest([completion](const TransportError& e) { if (completion) completion(e); })) return;
    RBFeedbinUpdateSubscription body;
    body.title = newName;
    auto request = makeRequest(urlFor("subscriptions/" + subscriptionID + "/update.json"), nullptr);
    // The service refuses a JSON write without its content type (415).
    request->addValue(kJSONContentType, HK::contentType);
    sendBody(*request, HTTPMethod::POST, *body.transportJsonData(), nullptr,
             [completion](const TransportResponse&, const pf::Value&, const TransportError& error) {
                 if (completion) completion(error);
             });
}

void RBFeedbinAPICaller::deleteSubscription(const std::string& subscriptionID, ErrorCompletion completion) {
    if (!mayRequest([completion](const TransportError& e) { if (completion) completion(e); })) return;
    auto request = makeRequest(urlFor("subscriptions/" + subscriptionID + ".json"), nullptr);
    request->method = HTTPMethod::DELETE;
    getJSON(*request, nullptr, [completion](const TransportResponse&, const pf::Value&, const TransportError& error) {
        if (completion) completion(error);
    });
}

void RBFeedbinAPICaller::retrieveTaggings(ListCompletion<RBFeedbinTagging> completion) {
    if (!mayRequest([completion](const TransportError& e) { if (completion) completion(std::nullopt, e); })) return;
    auto request = makeRequest(urlFor("taggings.json"), RBConditionalGetKeys::taggings);
    std::weak_ptr<RBFeedbinAPICaller> weakSelf = weak_from_this();
    getJSON(*request, rb_feedbin_api_detail::arrayHandler(),
            [weakSelf, completion](const TransportResponse& response, const pf::Value& value, const TransportError& error) {
                std::optional<std::vector<RBFeedbinTagging>> list;
                if (value.isArray()) list = feedbinRecordsFromJSONArray<RBFeedbinTagging>(value);
                if (rb_feedbin_api_detail::ok(response, error)) {
                    if (auto self = weakSelf.lock()) self->storeConditionalGet(RBConditionalGetKeys::taggings, response);
                }
                if (completion) completion(std::move(list), error);
            });
}

void RBFeedbinAPICaller::createTagging(std::int64_t feedID, const std::string& name,
                                       std::function<void(std::optional<std::int64_t>, const TransportError&)> completion) {
    if (!mayRequest([completion](const TransportError& e) { if (completion) completion(std::nullopt, e); })) return;
    RBFeedbinCreateTagging body;
    body.feedID = feedID;
    body.name = name;
    auto request = makeRequest(urlFor("taggings.json"), nullptr);
    request->addValue(kJSONContentType, HK::contentType);
    sendBody(
        *request, HTTPMethod::POST, *body.transportJsonData(), nullptr,
        [completion](const TransportResponse& response, const pf::Value&, const TransportError& error) {
            if (!completion) return;
            if (!rb_feedbin_api_detail::ok(response, error)) return completion(std::nullopt, error);
            std::string location = response->headers.value(HK::location).value_or("");
            for (char& c : location) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            const std::string marker = "v2/taggings/";
            auto at = location.find(marker);
            if (at == std::string::npos || location.find("json") == std::string::npos)
                return completion(std::nullopt, TransportError::NODATA());
            std::string rest = location.substr(at + marker.size());
            rest = rest.substr(0, rest.find(".json"));
            if (rest.empty() || !std::all_of(rest.begin(), rest.end(), [](unsigned char c) { return std::isdigit(c); }))
                return completion(std::nullopt, TransportError::NODATA());
            completion(std::stoll(rest), TransportError::NOERROR());
        },
        TransportOptions{false});
}

void RBFeedbinAPICaller::deleteTagging(const std::string& taggingID, ErrorCompletion completion) {
    if (!mayRequest([completion](const TransportError& e) { if (completion) completion(e); })) return;
    auto request = makeRequest(urlFor("taggings/" + taggingID + ".json"), nullptr);
    request->method = HTTPMethod::DELETE;
    request->addValue(kJSONContentType, HK::contentType);
    getJSON(*request, nullptr, [completion](const TransportResponse&, const pf::Value&, const TransportError& error) {
        if (completion) completion(error);
    });
}

void RBFeedbinAPICaller::retrieveEntriesFromArticleIDs(const std::vector<std::int64_t>& ids,
                                                       ListCompletion<RBFeedbinEntry> completion) {
    if (!mayRequest([completion](const TransportError& e) { if (completion) completion(std::nullopt, e); })) return;
    if (ids.empty()) {
        pf::DispatchQueue::main()->async([completion] {
            if (completion) completion(std::nullopt, TransportError::NOERROR());
        });
        return;
    }
    std::string query = rb_feedbin_api_detail::queryOf({{"ids", rb_feedbin_api_detail::joined(ids)}, {"mode", "extended"}});
    auto request = makeRequest(urlFor("entries.json", query), nullptr);
    getJSON(*request, rb_feedbin_api_detail::arrayHandler(),
            [completion](const TransportResponse&, const pf::Value& value, const TransportError& error) {
                std::optional<std::vector<RBFeedbinEntry>> list;
                if (value.isArray()) list = feedbinRecordsFromJSONArray<RBFeedbinEntry>(value);
                if (completion) completion(std::move(list), error);
            });
}

void RBFeedbinAPICaller::entriesPage(const pf::URL& url, bool withDateAndLast, LastFetchCompletion completion) {
    auto request = makeRequest(url, nullptr);
    getJSON(*request, rb_feedbin_api_detail::arrayHandler(),
            [withDateAndLast, completion](const TransportResponse& response, const pf::Value& value,
                                          const TransportError& error) {
                if (!completion) return;
                std::optional<std::vector<RBFeedbinEntry>> list;
                if (value.isArray()) list = feedbinRecordsFromJSONArray<RBFeedbinEntry>(value);
                if (!rb_feedbin_api_detail::ok(response, error))
                    return completion(std::move(list), std::nullopt, std::nullopt, std::nullopt, error);
                auto paging = RBHTTPLinkPagingInfo::fromResponse(*response);
                std::optional<pf::Date> date;
                std::optional<std::int64_t> last;
                if (withDateAndLast) {
                    date = hk_date(*response);
                    if (paging.lastPage) last = extractPageNumber(*paging.lastPage);
                }
                completion(std::move(list), paging.nextPage, date, last, TransportError::NOERROR());
            });
}

void RBFeedbinAPICaller::retrieveEntriesFromFeedID(const std::string& feedID, EntriesPageCompletion completion) {
    auto pageCompletion = [completion](std::optional<std::vector<RBFeedbinEntry>> list, std::optional<std::string> next,
                                       std::optional<pf::Date>, std::optional<std::int64_t>, const TransportError& error) {
        if (completion) completion(std::move(list), std::move(next), error);
    };
    if (!mayRequest([completion](const TransportError& e) { if (completion) completion(std::nullopt, std::nullopt, e); }))
        return;
    if (feedID.empty()) {
        pf::DispatchQueue::main()->async([completion] {
            if (completion) completion(std::nullopt, std::nullopt, TransportError::NOERROR());
        });
        return;
    }
    std::string since = feedbinDateString(rb_feedbin_api_detail::threeMonthsBefore(pf::Date::now()));
    std::string query = rb_feedbin_api_detail::queryOf({{"mode", "extended"}, {"per_page", "100"}, {"since", since}});
    std::string encodedID = pf::url::addingPercentEncoding(feedID, pf::url::AllowedSet::unreserved()).value_or("");
    entriesPage(urlFor("feeds/" + encodedID + "/entries.json", query), false, pageCompletion);
}

void RBFeedbinAPICaller::retrieveEntriesFromLastArticleFetch(LastFetchCompletion completion) {
    if (!mayRequest([completion](const TransportError& e) {
            if (completion) completion(std::nullopt, std::nullopt, std::nullopt, std::nullopt, e);
        }))
        return;
    std::optional<pf::Date> start;
    if (auto metadata = accountMetadata.lock()) start = metadata->lastArticleFetchStartTime();
    std::string since = feedbinDateString(start ? *start : rb_feedbin_api_detail::threeMonthsBefore(pf::Date::now()));
    std::string query = rb_feedbin_api_detail::queryOf({{"mode", "extended"}, {"per_page", "100"}, {"since", since}});
    entriesPage(urlFor("entries.json", query), true, std::move(completion));
}

void RBFeedbinAPICaller::retrieveEntriesFromPageUrl(const std::string& url, EntriesPageCompletion completion) {
    if (!mayRequest([completion](const TransportError& e) { if (completion) completion(std::nullopt, std::nullopt, e); }))
        return;
    auto parsed = pf::URL::parse(url);
    if (!parsed || !parsed->scheme()) {
        pf::DispatchQueue::main()->async([completion] {
            if (completion) completion(std::nullopt, std::nullopt, TransportError::NOERROR());
        });
        return;
    }
    entriesPage(*parsed, false,
                [completion](std::optional<std::vector<RBFeedbinEntry>> list, std::optional<std::string> next,
                             std::optional<pf::Date>, std::optional<std::int64_t>, const TransportError& error) {
                    if (completion) completion(std::move(list), std::move(next), error);
                });
}

void RBFeedbinAPICaller::retrieveIDs(const char* path, const char* key, IDsCompletion completion) {
    if (!mayRequest([completion](const TransportError& e) { if (completion) completion(std::nullopt, e); })) return;
    auto request = makeRequest(urlFor(path), key);
    std::weak_ptr<RBFeedbinAPICaller> weakSelf = weak_from_this();
    getJSON(*request, rb_feedbin_api_detail::idsHandler(),
            [weakSelf, key, completion](const TransportResponse& response, const pf::Value& value, const TransportError& error) {
                if (!rb_feedbin_api_detail::ok(response, error)) {
                    if (completion) completion(std::nullopt, error);
                    return;
                }
                if (auto self = weakSelf.lock()) self->storeConditionalGet(key, response);
                std::optional<std::vector<std::int64_t>> ids;
                if (value.isArray()) ids = rb_feedbin_api_detail::idsOf(value);
                if (completion) completion(std::move(ids), TransportError::NOERROR());
            });
}

void RBFeedbinAPICaller::changeEntries(const char* path, const std::string& method, RBFeedbinEntryIDList body,
                                       ErrorCompletion completion) {
    if (!mayRequest([completion](const TransportError& e) { if (completion) completion(e); })) return;
    auto request = makeRequest(urlFor(path), nullptr);
    request->addValue(kJSONContentType, HK::contentType);
    sendBody(*request, method, *body.transportJsonData(), nullptr,
             [completion](const TransportResponse&, const pf::Value&, const TransportError& error) {
                 if (completion) completion(error);
             });
}

void RBFeedbinAPICaller::retrieveUnreadEntries(IDsCompletion completion) {
    retrieveIDs("unread_entries.json", RBConditionalGetKeys::unreadEntries, std::move(completion));
}
void RBFeedbinAPICaller::retrieveStarredEntries(IDsCompletion completion) {
    retrieveIDs("starred_entries.json", RBConditionalGetKeys::starredEntries, std::move(completion));
}
void RBFeedbinAPICaller::createUnreadEntries(const std::vector<std::int64_t>& ids, ErrorCompletion completion) {
    RBFeedbinUnreadEntry body;
    body.ids = ids;
    changeEntries("unread_entries.json", HTTPMethod::POST, body, std::move(completion));
}
void RBFeedbinAPICaller::deleteUnreadEntries(const std::vector<std::int64_t>& ids, ErrorCompletion completion) {
    RBFeedbinUnreadEntry body;
    body.ids = ids;
    changeEntries("unread_entries.json", HTTPMethod::DELETE, body, std::move(completion));
}
void RBFeedbinAPICaller::createStarredEntries(const std::vector<std::int64_t>& ids, ErrorCompletion completion) {
    RBFeedbinStarredEntry body;
    body.ids = ids;
    changeEntries("starred_entries.json", HTTPMethod::POST, body, std::move(completion));
}
void RBFeedbinAPICaller::deleteStarredEntries(const std::vector<std::int64_t>& ids, ErrorCompletion completion) {
    RBFeedbinStarredEntry body;
    body.ids = ids;
    changeEntries("starred_entries.json", HTTPMethod::DELETE, body, std::move(completion));
}

}  // namespace lunvex::accounts
