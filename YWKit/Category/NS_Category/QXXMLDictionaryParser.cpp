#include "YWKit/Category/NS_Category/QXXMLDictionaryParser.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <climits>
#include <cstring>

#include "foundation/text/Utf16.h"

namespace yw {

namespace {

constexpr const char* kName = "_name";
constexpr const char* kText = "_text";

QXXMLDictionaryParser* self(void* ctx) {
    auto* ctxt = static_cast<xmlParserCtxtPtr>(ctx);
    return static_cast<QXXMLDictionaryParser*>(ctxt->_private);
}

void onStart(void* ctx, const xmlChar* name, const xmlChar** atts) {
    std::vector<std::pair<std::string, std::string>> attributes;
    for (int i = 0; atts && atts[i]; i += 2)
        attributes.emplace_back(reinterpret_cast<const char*>(atts[i]),
                                atts[i + 1] ? reinterpret_cast<const char*>(atts[i + 1]) : "");
    self(ctx)->didStartElement(reinterpret_cast<const char*>(name), attributes);
}

void onEnd(void* ctx, const xmlChar* name) { self(ctx)->didEndElement(reinterpret_cast<const char*>(name)); }

void onCharacters(void* ctx, const xmlChar* ch, int len) {
    self(ctx)->foundCharacters(std::string(reinterpret_cast<const char*>(ch), static_cast<std::size_t>(len)));
}

void onCDATA(void* ctx, const xmlChar* ch, int len) {
    self(ctx)->foundCDATA(std::string(reinterpret_cast<const char*>(ch), static_cast<std::size_t>(len)));
}

void onError(void*, const char*, ...) {}

bool isTrimmable(UChar32 c) {
    if (c >= 0x0A && c <= 0x0D) return true;
    if (c == 0x85) return true;
    return u_isUWhiteSpace(c) || (U_MASK(u_charType(c)) & U_GC_Z_MASK) != 0;
}

}  // namespace

std::string QXTrimWhitespaceAndNewlines(const std::string& text) {
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    int32_t len = static_cast<int32_t>(text.size());
    int32_t start = 0;
    while (start < len) {
        int32_t i = start;
        UChar32 c;
        U8_NEXT(s, i, len, c);
        if (c < 0 || !isTrimmable(c)) break;
        start = i;
    }
    int32_t end = len;
    while (end > start) {
        int32_t i = end;
        UChar32 c;
        U8_PREV(s, start, i, c);
        if (c < 0 || !isTrimmable(c)) break;
        end = i;
    }
    return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

QXXMLDictionaryParser::QXXMLDictionaryParser(const pf::Data& data) {
    parse(reinterpret_cast<const char*>(data.data()), data.size());
}

QXXMLDictionaryParser::QXXMLDictionaryParser(const std::string& text) { parse(text.data(), text.size()); }

void QXXMLDictionaryParser::parse(const char* bytes, std::size_t length) {
    if (length == 0 || length > INT_MAX) return;
    xmlParserCtxtPtr ctxt = xmlCreateMemoryParserCtxt(bytes, static_cast<int>(length));
    if (!ctxt) return;
    xmlSAXHandler handler;
    std::memset(&handler, 0, sizeof handler);
    handler.startElement = onStart;
    handler.endElement = onEnd;
    handler.characters = onCharacters;
    handler.cdataBlock = onCDATA;
    handler.warning = onError;
    handler.error = onError;
    handler.fatalError = onError;
    std::memcpy(ctxt->sax, &handler, sizeof handler);
    ctxt->_private = this;
    // Default configuration: no namespaces, no network, no external entities.
    xmlCtxtUseOptions(ctxt, XML_PARSE_NONET | XML_PARSE_NOWARNING | XML_PARSE_NOERROR);
    ctxt->replaceEntities = 0;
    xmlParseDocument(ctxt);
    xmlFreeParserCtxt(ctxt);
}

std::optional<pf::Dictionary> QXXMLDictionaryParser::result() const {
    if (!hasRoot_) return std::nullopt;
    return root_;
}

void QXXMLDictionaryParser::didStartElement(const std::string& name,
                                            const std::vector<std::pair<std::string, std::string>>& attributes) {
    textEnd();
    pf::Dictionary node;
    if (!hasRoot_) node.set(kName, name);
    for (const auto& [k, v] : attributes) node.set(k, v);
    if (!hasRoot_) {
        hasRoot_ = true;
        root_ = std::move(node);
        stack_ = {&root_};
        return;
    }
    if (stack_.empty()) return;  // a second top-level element of a broken document
    pf::Dictionary& parent = *stack_.back();
    pf::Value* entry = parent.find(name);
    pf::Dictionary* added = nullptr;
    if (entry && entry->isArray()) {
        pf::Array& items = entry->mutableArray();
        items.emplace_back(std::move(node));
        added = &items.back().mutableDictionary();
    } else if (entry) {
        pf::Array items;
        items.push_back(std::move(*entry));
        items.emplace_back(std::move(node));
        *entry = pf::Value(std::move(items));
        added = &entry->mutableArray().back().mutableDictionary();
    } else {
        parent.set(name, pf::Value(std::move(node)));
        added = &parent.find(name)->mutableDictionary();
    }
    stack_.push_back(added);
}

void QXXMLDictionaryParser::foundCharacters(const std::string& text) {
    if (!text_) text_.emplace();
    *text_ += text;
}

void QXXMLDictionaryParser::foundCDATA(const std::string& bytes) {
    if (!pf::text::isValidUtf8(bytes)) return;
    foundCharacters(bytes);
}

void QXXMLDictionaryParser::textEnd() {
    if (!text_) return;
    std::string piece = QXTrimWhitespaceAndNewlines(*text_);
    text_.reset();
    if (piece.empty() || stack_.empty()) return;
    pf::Dictionary& top = *stack_.back();
    pf::Value* old = top.find(kText);
    if (old && old->isArray()) {
        old->mutableArray().emplace_back(std::move(piece));
    } else if (old && old->isString()) {
        pf::Array items{*old, pf::Value(std::move(piece))};
        *old = pf::Value(std::move(items));
    } else {
        top.set(kText, std::move(piece));
    }
}

void QXXMLDictionaryParser::didEndElement(const std::string&) {
    textEnd();
    if (stack_.empty()) return;
    pf::Dictionary* node = stack_.back();
    stack_.pop_back();
    if (stack_.empty()) return;  // the root never collapses
    for (const auto& [k, v] : *node)
        if (k != kText && k != kName) return;
    pf::Dictionary& parent = *stack_.back();

    std::optional<std::string> name;
    if (const pf::Value* n = node->find(kName); n && n->isString()) name = n->asString();
    if (!name) {
        for (const auto& [k, v] : parent) {
            if (v.isDictionary() && &v.asDictionary() == node) { name = k; break; }
            if (v.isArray()) {
                for (const auto& item : v.asArray())
                    if (item.isDictionary() && &item.asDictionary() == node) { name = k; break; }
                if (name) break;
            }
        }
    }
    const pf::Value* text = node->find(kText);
    if (!name || !text) return;
    std::string joined;
    if (text->isArray()) {
        bool first = true;
        for (const auto& piece : text->asArray()) {
            if (!first) joined += "\n";
            joined += piece.asString();
            first = false;
        }
    } else {
        joined = text->asString();
    }
    pf::Value* entry = parent.find(*name);
    if (entry && entry->isArray() && !entry->asArray().empty())
        entry->mutableArray().back() = pf::Value(std::move(joined));  // node is gone now
    else
        parent.set(*name, std::move(joined));
}

}  // namespace yw
