#pragma once
// DUZRequest: the site engine's description of one HTTP request: which page,
// how to build it (method, inputs, headers, body, uploads, cookies, encodings,
// user agent), how to fetch it (redirects, time-out, delay, simulation) and
// how to read the answer (parser type and rules, result ranges), with the
// requests and conditions chained to it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/site/rules/DUZPath.h"
#include "foundation/error/Error.h"
#include "foundation/url/URL.h"
#include "foundation/value/Data.h"

namespace yw {
class QXWebURLProtocol;
}

namespace lunvex {

class DUZCondition;
class DUZExpression;
class DUZInput;

// A preset HTTP response as the request keeps and archives it.
class DUZResponseRecord : public pf::Object, public pf::Coding {
public:
    std::string className() const override { return "DUZResponseRecord"; }
    std::int64_t statusCode = 200;
    std::optional<std::string> url;
    pf::Dictionary headers;
    std::optional<std::string> mimeType;
    std::optional<std::string> textEncodingName;

    void encodeWithCoder(pf::Coder& coder) const override;
    static pf::ObjectPtr initWithCoder(pf::Coder& coder);
};

inline constexpr const char* kDUZRequestErrorDomain = "DUZRequestDomain";
// The longest pause a rule may ask for before a download (microseconds).
inline constexpr std::uint64_t kDUZRequestMaxDelay = 10'000'000;

using DUZPathList = std::vector<std::shared_ptr<DUZPath>>;

class DUZRequest : public DUZPath {
public:
    DUZRequest();
    std::string className() const override { return "DUZRequest"; }
    std::vector<std::string> archiveSuperclasses() const override { return {"DUZPath", "DUZBaseRoot"}; }

    // ---- the request vocabulary ----
    std::optional<std::string> urlText;  // `url` as written
    std::optional<std::string> method;
    std::optional<std::string> refURL;
    std::optional<std::string> clickurlText;
    std::optional<std::string> curlText;
    std::optional<std::string> rid;
    std::int64_t baseurl = 0;
    std::optional<std::vector<std::shared_ptr<DUZInput>>> inputs;
    std::optional<std::vector<std::shared_ptr<DUZInput>>> headers;
    // Body tree: dictionaries whose leaves are DUZInput objects.
    std::optional<pf::Dictionary> data;
    std::int64_t datatype = 0;
    std::optional<pf::Dictionary> files;
    std::optional<pf::Array> fileList;
    std::optional<std::string> format;
    bool shouldCompressRequestBody = true;
    std::optional<std::vector<DUZPathList>> customCookies;
    std::optional<std::string> charsetText;
    std::optional<std::string> urlcharset;
    std::optional<std::string> resultCharset;
    std::optional<std::string> agent;
    mutable std::optional<std::string> inAgentString;
    std::int64_t type = 0;
    std::optional<std::string> parser;
    std::int64_t subType = 0;
    std::int64_t content_type = 3;
    std::optional<std::string> result_rangeString;
    std::optional<std::string> result_v_rangeString;
    std::optional<std::vector<std::string>> splites;
    std::optional<std::vector<std::string>> dict;
    std::int64_t anyPage = 0;
    std::int64_t plug_requestType = 0;
    std::shared_ptr<DUZRequest> prepareRequest, afterRequest, getVcRequest, checkVcRequest, submitVcRequest;
    std::shared_ptr<DUZCondition> beforeCondition, resultCondition;
    std::shared_ptr<DUZPath> message;
    std::shared_ptr<DUZExpression> prepareExpress;
    bool forward = false;
    std::int64_t redirect = 0;
    std::int64_t redirectMax = 5;
    float timeout = 25.0f;
    std::uint64_t delay = 0;
    std::int64_t interval = 0;
    bool allowsCellularAccess = true;
    std::int64_t cookieType = 0;
    std::int64_t web = 0;
    std::int64_t simulate = 0;
    std::int64_t ctx_simulate = 0;
    bool simulating = false;
    std::optional<DUZPathList> css, javascript, deleteCookiesUrls;
    // Entries: a path, or a list of paths (a group).
    std::optional<pf::Array> urlfilter;
    std::optional<std::string> onLoadScript;
    std::optional<std::string> finalCookieString;
    std::optional<pf::Dictionary> finaljsothers;
    // Cookie property dictionaries gathered for and by the request.
    std::optional<pf::Array> finalCookies;
    bool useResponse = false;
    std::shared_ptr<DUZResponseRecord> response;
    std::optional<std::string> responseStr;
    std::optional<pf::Data> responseData;
    std::optional<std::string> responseFileURL;
    std::optional<std::string> responseURL;

    // ---- reading ----
    static std::shared_ptr<DUZRequest> requestWithElement(const pf::xml::ElementPtr& element, const std::shared_ptr<QXSite>& site);
    static std::shared_ptr<DUZRequest> getRequestWithName(const pf::xml::ElementPtr& parent, const std::string& name,
                                                          const std::shared_ptr<QXSite>& site);
    static std::shared_ptr<DUZRequest> requestFromUrl(const std::optional<std::string>& url, const std::optional<std::string>& baseURL,
                                                      const std::shared_ptr<QXSite>& site);
    // A request for a page opened from a web page: its final URL and the page's parameters.
    static std::shared_ptr<DUZRequest> requestFromWebUrl(const std::optional<std::string>& url, const pf::Value& params,
                                                         const std::shared_ptr<QXSite>& site);
    void initWithElement(const pf::xml::ElementPtr& element);
    static std::int64_t getParserType(const std::optional<std::string>& text);
    static std::string getElementNameSpace(const pf::xml::Node& element, const std::string& name);

    // ---- evaluation ----
    std::optional<std::string> url() const;
    std::optional<std::string> finalURL() const;
    void setFinalURL(const std::optional<std::string>& url);
    std::optional<std::string> link() const;
    void setLink(const std::optional<std::string>& link);
    void setUrl(const std::optional<std::string>& url) { urlText = url; }
    std::optional<std::string> outResultURLString() const;
    std::optional<pf::URL> URLForString(const std::optional<std::string>& text) const;
    std::optional<pf::URL> URL() const { return URLForString(url()); }
    std::optional<pf::URL> outURL() const { return URL(); }
    std::optional<std::string> clickurl() const;
    std::optional<std::string> curl() const;
    std::optional<std::string> charset() const;
    bool isGet() const;
    bool isPost() const;
    pf::Dictionary getRequestHeaders() const;
    std::string srcAgentString() const;
    std::string agentString() const;
    std::int32_t agentType() const;
    pf::Dictionary getRequestParams() const;
    // The body tree filled with the input values: a fresh tree each time.
    pf::Dictionary prepareRequestData(const pf::Dictionary& tree) const;
    // Body bytes, or nullopt (no body, text body, or a refused upload: then the error says why).
    std::optional<pf::Data> getRequestData(pf::ErrorOut error = nullptr) const;
    void addPostFile(const std::string& path, const std::string& key);
    // Entries {"filepath", "key", "add"}; nullopt without any, or when an entry is refused (error set).
    std::optional<pf::Array> getPostFilesAndKeys(pf::ErrorOut error = nullptr);
    void clearPostFiles();
    static std::pair<std::uint64_t, std::uint64_t> rangeFromString(const std::optional<std::string>& text);
    std::pair<std::uint64_t, std::uint64_t> result_range() const { return rangeFromString(result_rangeString); }
    std::pair<std::uint64_t, std::uint64_t> result_v_range() const { return rangeFromString(result_v_rangeString); }
    std::optional<std::string> dictString() const;
    std::shared_ptr<DUZRequest> groupRequest() const;

    // ---- preset responses ----
    // Fills the download's record from the preset answer; false when there is none.
    bool useSpecifiedResponse(yw::QXWebURLProtocol& record) const;

    // ---- cookies and web options ----
    pf::Array getRequestHeaderCookies() const;
    void setWebJSParam(const pf::Value& params);
    void cleanWebJSParam();
    bool shouldSimulate() const;
    bool shouldSimulateContent() const;
    std::optional<std::string> getWebRequestCSS() const;
    std::optional<std::string> getWebRequestJavaScript() const;
    std::optional<std::vector<std::string>> getWebRequestFilterUrl() const;
    std::optional<std::vector<std::string>> getWebRequestFilterRegUrl() const;
    std::optional<pf::Array> getWebViewRequestProxyFilterRegUrl() const;
    std::optional<std::vector<std::string>> getWebRequestDeleteCookiesUrls() const;

    // ---- identity, copies, archives ----
    std::string identifierDesc() const;
    std::string identifier() const;
    std::optional<std::string> pidMD5() const;
    bool isEqual(const DUZRequest& other) const;
    std::shared_ptr<DUZBaseRoot> copyNode() const override;
    std::shared_ptr<DUZRequest> copyRequest() const { return std::static_pointer_cast<DUZRequest>(copyNode()); }
    void encodeWithCoder(pf::Coder& coder) const override;
    static pf::ObjectPtr initWithCoder(pf::Coder& coder);
    pf::Data keyArchiverData() const;
    std::optional<pf::Data> unsafekeyArchiverData() const;
    static std::shared_ptr<DUZRequest> DUZRequestFromKeyedArchiverData(const std::optional<pf::Data>& data,
                                                                      const std::shared_ptr<QXSite>& site);

    void setBeto(const pf::ObjectPtr& beto) override;

protected:
    void siteChangedTo(const std::shared_ptr<QXSite>& site) override;
    void siteSetTo(const std::shared_ptr<QXSite>& site) override;
    void thisBetoSetTo(const pf::ObjectPtr& object) override;
    void resetPathVariables(const pf::Dictionary& variables) override;

private:
    void bindInput(DUZBaseRoot* node) const;
    // The upload entries (fileList, else those of files), each checked; nullopt with the error on a refusal.
    std::optional<pf::Array> collectUploads(pf::ErrorOut error) const;
    void copyRequestInto(DUZRequest& copy) const;
    void decodeRequest(pf::Coder& coder);
    std::optional<std::string> link_;
    std::optional<std::string> finalURL_;
};

// JSON string literal of a text, for values placed into page scripts.
std::string scriptStringLiteral(const std::string& text);

}  // namespace lunvex
