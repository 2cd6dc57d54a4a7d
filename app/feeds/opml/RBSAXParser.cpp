#include "app/feeds/opml/RBSAXParser.h"

#include <cstring>
#include <mutex>

#include "YWKit/Category/NS_Category/NSString+QXCore.h"
#include "app/feeds/model/QXEOPMLOutline.h"
#include "foundation/text/Utf16.h"

namespace lunvex {

namespace {
RBSAXParser& self(void* ctx) { return *static_cast<RBSAXParser*>(ctx); }

void endDocumentCallback(void* ctx) { self(ctx).xmlEndDocument(); }
void charactersCallback(void* ctx, const xmlChar* ch, int len) { self(ctx).xmlCharactersFound(ch, len); }
void startElementCallback(void* ctx, const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri,
                          int nbNamespaces, const xmlChar** namespaces, int nbAttributes, int nbDefaulted,
                          const xmlChar** attributes) {
    self(ctx).xmlStartElement(localname, prefix, uri, nbNamespaces, namespaces, nbAttributes, nbDefaulted, attributes);
}
void endElementCallback(void* ctx, const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri) {
    self(ctx).xmlEndElement(localname, prefix, uri);
}

// Only the four events; no entity, DTD or error callbacks, so declared
// entities are never registered and never expanded.
xmlSAXHandler makeHandler() {
    xmlSAXHandler h;
    std::memset(&h, 0, sizeof h);
    h.endDocument = endDocumentCallback;
    h.characters = charactersCallback;
    h.startElementNs = startElementCallback;
    h.endElementNs = endElementCallback;
    h.initialized = XML_SAX2_MAGIC;
    return h;
}

std::optional<std::string> utf8(const xmlChar* bytes, std::size_t length) {
    std::string_view view(reinterpret_cast<const char*>(bytes), length);
    if (!pf::text::isValidUtf8(view)) return std::nullopt;
    return std::string(view);
}
std::string decodeAmpersands(const std::string& in) {
    std::string out;
    out.reserve(in.size());
    for (std::size_t i = 0; i < in.size();) {
        if (in.compare(i, 5, "&#38;") == 0) {
            out += '&';
            i += 5;
        } else {
            out += in[i++];
        }
    }
    return out;
}
}  // namespace

bool RBSAXEqualTags(const xmlChar* received, const char* name) {
    return received && std::strcmp(reinterpret_cast<const char*>(received), name) == 0;
}

void RBSAXParser::initialize() {
    static std::once_flag once;
    std::call_once(once, [] { xmlInitParser(); });
}

RBSAXParser::RBSAXParser(std::weak_ptr<RBSAXParserDelegate> delegate) : delegate_(std::move(delegate)) {
    initialize();
}

namespace {
void freeContext(xmlParserCtxtPtr ctxt) {
    // A DOCTYPE with entity declarations makes libxml2 keep a stand-in
    // document on the context that freeing the context leaves behind.
    if (ctxt->myDoc) xmlFreeDoc(ctxt->myDoc);
    ctxt->myDoc = nullptr;
    xmlFreeParserCtxt(ctxt);
}
}  // namespace

RBSAXParser::~RBSAXParser() {
    if (context_) freeContext(context_);
}

void RBSAXParser::parseBytes(const void* bytes, std::size_t numberOfBytes) {
    if (stopped_) return;
    if (!context_) {
        static xmlSAXHandler handler = makeHandler();
        context_ = xmlCreatePushParserCtxt(&handler, this, nullptr, 0, nullptr);
        if (!context_) return;
        xmlCtxtUseOptions(context_, XML_PARSE_RECOVER | XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    }
    // libxml2 takes an int length: feed large buffers in pieces.
    const char* p = static_cast<const char*>(bytes);
    constexpr std::size_t kPiece = 1u << 30;
    while (numberOfBytes > 0 && !stopped_) {
        std::size_t n = numberOfBytes < kPiece ? numberOfBytes : kPiece;
        xmlParseChunk(context_, p, static_cast<int>(n), 0);
        p += n;
        numberOfBytes -= n;
    }
}

void RBSAXParser::finishParsing() {
    if (!context_) return;
    if (!stopped_) xmlParseChunk(context_, nullptr, 0, 1);
    freeContext(context_);
    context_ = nullptr;
    characters_.reset();
    storingCharacters_ = false;
}

void RBSAXParser::cancel() {
    if (!context_) return;
    xmlStopParser(context_);
    stopped_ = true;
}

void RBSAXParser::stopWith(std::int64_t code, const std::string& what) {
    if (!error_) error_ = pf::Error::make(kQXEOPMLOutlineErrorDomain, code, what);
    cancel();
}

void RBSAXParser::beginStoringCharacters() {
    storingCharacters_ = true;
    characters_ = pf::Data();
}

void RBSAXParser::endStoringCharacters() {
    storingCharacters_ = false;
    characters_.reset();
}

const pf::Data* RBSAXParser::currentCharacters() const {
    return storingCharacters_ && characters_ ? &*characters_ : nullptr;
}

std::optional<std::string> RBSAXParser::currentString() const {
    const pf::Data* data = currentCharacters();
    if (!data || data->empty()) return std::nullopt;
    return utf8(data->data(), data->size());
}

std::optional<std::string> RBSAXParser::currentStringWithTrimmedWhitespace() const {
    auto s = currentString();
    if (!s) return std::nullopt;
    return yw::trim(*s);
}

std::optional<pf::Dictionary> RBSAXParser::attributesDictionary(const xmlChar** attributes, int numberOfAttributes) {
    if (!attributes || numberOfAttributes <= 0) return std::nullopt;
    auto delegate = delegate_.lock();
    pf::Dictionary out;
    for (int i = 0; i < numberOfAttributes; ++i) {
        const xmlChar** a = attributes + i * 5;
        const xmlChar* localName = a[0];
        const xmlChar* prefix = a[1];
        const xmlChar* valueStart = a[3];
        const xmlChar* valueEnd = a[4];
        std::optional<std::string> value;
        const std::size_t length = (valueStart && valueEnd >= valueStart) ? static_cast<std::size_t>(valueEnd - valueStart) : 0;
        if (delegate)
            if (const std::string* shared = delegate->saxParserInternedStringForValue(*this, valueStart, length))
                value = *shared;
        if (!value && valueStart) {
            value = utf8(valueStart, length);
            // Without entity substitution libxml2 hands a literal "&" over as "&#38;".
            if (value && value->find("&#38;") != std::string::npos) value = decodeAmpersands(*value);
        }
        std::optional<std::string> name;
        if (delegate)
            if (const std::string* shared = delegate->saxParserInternedStringForName(*this, localName, prefix))
                name = *shared;
        if (!name && localName) {
            std::string local(reinterpret_cast<const char*>(localName));
            name = prefix ? std::string(reinterpret_cast<const char*>(prefix)) + ":" + local : local;
        }
        if (name && value) out.set(*name, pf::Value(*value));
    }
    return out;
}

void RBSAXParser::xmlEndDocument() {
    if (auto d = delegate_.lock()) d->saxParserDidReachEndOfDocument(*this);
    endStoringCharacters();
}

void RBSAXParser::xmlCharactersFound(const xmlChar* characters, int length) {
    if (length <= 0 || stopped_) return;
    if (storingCharacters_ && characters_) characters_->insert(characters_->end(), characters, characters + length);
    if (auto d = delegate_.lock()) d->saxParserXMLCharactersFound(*this, characters, static_cast<std::size_t>(length));
}

void RBSAXParser::xmlStartElement(const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri,
                                  int numberOfNamespaces, const xmlChar** namespaces, int numberOfAttributes,
                                  int numberDefaulted, const xmlChar** attributes) {
    if (stopped_) return;
    if (RBSAXEqualTags(localName, "outline")) {
        if (++outlineDepth_ > kQXEOPMLMaxDepth + 1)
            return stopWith(kQXEOPMLOutlineTooDeep, "The outlines are nested too deeply.");
        if (++outlineCount_ > kQXEOPMLMaxOutlines)
            return stopWith(kQXEOPMLOutlineTooMany, "The file holds too many outlines.");
    }
    if (auto d = delegate_.lock())
        d->saxParserXMLStartElement(*this, localName, prefix, uri, numberOfNamespaces, namespaces, numberOfAttributes,
                                    numberDefaulted, attributes);
}

void RBSAXParser::xmlEndElement(const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri) {
    if (stopped_) return;
    if (RBSAXEqualTags(localName, "outline") && outlineDepth_ > 0) --outlineDepth_;
    if (auto d = delegate_.lock()) d->saxParserXMLEndElement(*this, localName, prefix, uri);
    endStoringCharacters();
}

}  // namespace lunvex
