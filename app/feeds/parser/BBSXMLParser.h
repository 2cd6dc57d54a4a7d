#pragma once
// BBSXMLParser: the XML document of one downloaded feed and the RSS / Atom
// reader that turns it into a channel record and a stream of articles.
//
// The document is built from the downloaded bytes: they are decoded to UTF-8
// (byte-order mark, the transport's charset, the declared one, detection), the
// declaration is rewritten to say UTF-8, and the document is parsed without
// network access, DTD loading or external entities. Default-namespace
// declarations become declarations of the prefix "ywspsm", so unprefixed
// element names match plain names in XPath for RSS and Atom alike.
//
// Addresses taken from a feed become URLs only when their scheme is http or
// https; anything else (file:, javascript:, data: ...) stays text in the
// extra fields and is never set as an address that later code opens.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/feeds/model/QXEItemChannel.h"
#include "app/feeds/model/QXEModel.h"
#include "app/feeds/model/QXEPodcast.h"
#include "foundation/error/Error.h"
#include "foundation/http/HTTPURLResponse.h"
#include "foundation/value/Data.h"
#include "foundation/xml/XMLNode.h"

namespace lunvex {

class BBSXMLParser {
public:
    // Each handler answers true to stop.
    using ChannelHandler = std::function<bool(BBSXMLParser& parser, const QXEItemChannelPtr& channel)>;
    using ItemHandler = std::function<bool(BBSXMLParser& parser, const QXEModelPtr& model)>;
    using CancelHandler = std::function<bool(BBSXMLParser& parser)>;
    // (parser, cancelled, node count, item count); -1 for a count never reached.
    using Completion =
        std::function<void(BBSXMLParser& parser, bool cancelled, std::int64_t nodeCount, std::int64_t itemCount)>;

    // A parser without a document (isValidParser answers false).
    BBSXMLParser();
    ~BBSXMLParser();
    BBSXMLParser(const BBSXMLParser&) = delete;
    BBSXMLParser& operator=(const BBSXMLParser&) = delete;

    // The parser of downloaded feed bytes fetched from finalURL. Empty bytes
    // give the layer's error code 0, bytes no reading can make a document of
    // code 1; the parser then holds no document.
    static std::unique_ptr<BBSXMLParser> initWithData(const pf::Data& data, std::optional<std::string> finalURL,
                                                      pf::ErrorOut error = nullptr);
    // The same with the response the bytes came with: its Content-Type charset
    // decides the decoding before the XML declaration does (RFC 7303). The
    // response becomes the parser's response object.
    static std::unique_ptr<BBSXMLParser> initWithData(const pf::Data& data, std::optional<std::string> finalURL,
                                                      std::optional<pf::HTTPURLResponse> response,
                                                      pf::ErrorOut error = nullptr);
    // The bytes as UTF-8 text with the declaration saying so: byte-order mark,
    // then the Content-Type charset when given, then the declared charset,
    // then UTF-8, then detection; a charset that cannot decode the bytes gives
    // way to the next step.
    static std::string UTF8FeedText(const pf::Data& data);
    static std::string UTF8FeedText(const pf::Data& data, const std::optional<std::string>& contentType);

    bool isValidParser() const { return doc_ != nullptr; }
    const pf::xml::DocumentPtr& xmlDoc() const { return doc_; }
    const pf::xml::DocumentPtr& doc() const { return doc_; }

    // The request's address as finally sent, and the response that came back.
    const std::optional<std::string>& finalURL() const { return finalURL_; }
    void setFinalURL(std::optional<std::string> url) { finalURL_ = std::move(url); }
    const std::optional<pf::HTTPURLResponse>& responseObject() const { return response_; }
    void setResponseObject(std::optional<pf::HTTPURLResponse> response) { response_ = std::move(response); }

    // ---- the feed reader ----
    void rss_parser(const ChannelHandler& channel, const ItemHandler& item, const CancelHandler& cancel,
                    const Completion& completion);

    bool isRSS() const;
    bool containsItunesPodcastNameSpace() const { return docContainNamespaceForPrefix("itunes"); }
    bool isPodcastRSS() const { return isRSS() && containsItunesPodcastNameSpace(); }
    bool docContainNamespaceForPrefix(const std::string& prefix) const;
    // Refresh interval in minutes from the response's cache headers; 0 for none.
    std::int64_t feedTTLFromHTTPResponseHeader() const;
    // {"d": date, "ds": text} of the first node of xpath below node when its text is a feed date.
    std::optional<pf::Dictionary> nodeDate(const pf::xml::Node& node, const std::string& xpath) const;
    std::optional<pf::Dictionary> getItemFirstPubDate(const pf::xml::Node& channel, bool rss) const;
    std::optional<pf::Dictionary> getItemLastPubDate(const pf::xml::Node& channel, bool rss) const;

    // A possibly relative address resolved against a base; nullopt when
    // nothing can be made of it or the result is not an http(s) address.
    static std::optional<std::string> addURLPath(const std::optional<std::string>& url,
                                                 const std::optional<std::string>& base);

    // ---- extensions ----
    QXEPodcastPtr parserItunesPodcastChannel(const pf::xml::Node& channel, QXEItemChannel& record) const;
    // element is null when the child is not an element.
    bool parserItunesPodcastItem(QXEPodcastItem& item, const std::string& localName, const std::string& tagName,
                                 const pf::xml::Node* element) const;

    static std::string item_textTitle_patch(const std::string& title);
    std::string item_textDesc_patch(const std::string& text) const;
    std::string item_htmlDesc_patch(const std::string& html) const;
    std::string item_htmlContent_patch(const std::string& html, const std::optional<std::string>& rssUrl) const;
    // The first list label from the channel title; a captured label also joins "dc:category".
    static std::string item_des1_patch(const std::string& channelTitle, const QXEModel* model, pf::Dictionary& others);
    static std::string url_patch(const std::string& address);

private:
    // The label item_des1_patch takes from a channel title, when it has one.
    static std::optional<std::string> des1Label(const std::string& channelTitle);

private:
    struct Context;
    struct ItemState;

    std::optional<pf::xml::NodePtr> first(const pf::xml::Node& node, const std::string& xpath) const;
    void readChannel(Context& cx, const QXEItemChannelPtr& channel);
    void parseItem(Context& cx, const pf::xml::NodePtr& node, const ItemHandler& handler, const CancelHandler& cancel);
    void itemChild(Context& cx, ItemState& st, const pf::xml::NodePtr& child);
    void linkRule(Context& cx, ItemState& st, const pf::xml::Node& child, const std::string& tag);
    void enclosureRule(Context& cx, ItemState& st, const pf::xml::Node& child);
    void mediaThumbnailRule(ItemState& st, const pf::xml::Node& child);
    void mediaContentRule(ItemState& st, const pf::xml::Node& child);
    void finishItem(Context& cx, ItemState& st);
    std::optional<std::string> nodeBase(const pf::xml::Node& node) const;

    pf::xml::DocumentPtr doc_;
    std::optional<std::string> finalURL_;
    std::optional<pf::HTTPURLResponse> response_;
    std::minstd_rand random_;
};

}  // namespace lunvex
