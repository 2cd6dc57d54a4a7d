#include "app/webview/QXWebResources.h"

#include <openssl/evp.h>
#include <openssl/md5.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "foundation/files/Bundle.h"
#include "foundation/log/Log.h"
#include "web/WebContext.h"

#if __has_include("QXWebKitViewPublicKey.h")
#include "QXWebKitViewPublicKey.h"
#endif

namespace lunvex {

namespace qx_web_resources_detail {

std::mutex& cacheMutex() {
    static std::mutex m;
    return m;
}
std::map<std::string, pf::Data>& cache() {
    static std::map<std::string, pf::Data> c;
    return c;
}

std::string md5Hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_Digest(text.data(), text.size(), digest, &len, EVP_md5(), nullptr);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned i = 0; i < len; ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

std::optional<pf::Data> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return pf::Data(ss.str());
}

// Folders that pages may read through the bundle scheme (never the script
// or template folders).
bool isServedFolder(const std::string& relative) {
    for (const char* f : {"inpages.bundle/", "plugin/js/", "plugin/css/", "vender/js/"}) {
        if (relative.rfind(f, 0) == 0) return true;
    }
    return false;
}

std::string mimeOf(const std::string& path) {
    auto ext = std::filesystem::path(path).extension().string();
    if (ext == ".html") return "text/html";
    if (ext == ".js") return "application/javascript";
    if (ext == ".css") return "text/css";
    if (ext == ".png") return "image/png";
    if (ext == ".svg") return "image/svg+xml";
    return "application/octet-stream";
}

}  // namespace qx_web_resources_detail

namespace qrd = qx_web_resources_detail;

std::string QXWebResources::bundlePath() {
    auto p = pf::Bundle::main().pathForResource("QXWebKitView", "bundle", "webview");
    return p.value_or("");
}

std::string QXWebResources::wvb_path_folder(const std::string& folder, const std::string& file) {
    return bundlePath() + "/" + folder + "/" + file;
}

std::optional<pf::Data> QXWebResources::wvb_folderData(const std::string& folder, const std::string& file, bool encrypt, bool cache) {
    if (bundlePath().empty() || file.find("..") != std::string::npos) return std::nullopt;
    std::string path = wvb_path_folder(folder, file);
    std::string key = qrd::md5Hex(path);
    if (cache) {
        std::lock_guard<std::mutex> lock(qrd::cacheMutex());
        auto it = qrd::cache().find(key);
        if (it != qrd::cache().end()) return it->second;
    }
    auto data = qrd::readFile(path);
    if (!data) return std::nullopt;
    std::optional<pf::Data> result = encrypt ? YWRSAClient::decryptData(*data) : data;
    if (cache && result) {
        std::lock_guard<std::mutex> lock(qrd::cacheMutex());
        qrd::cache()[key] = *result;
    }
    return result;
}

std::optional<std::string> QXWebResources::wvb_folderStr(const std::string& folder, bool encrypt, const std::string& file, bool cache) {
    auto data = wvb_folderData(folder, file, encrypt, cache);
    if (!data) return std::nullopt;
    return data->toString();
}

void QXWebResources::wvb_clean_cache_folder(const std::string& folder, const std::string& file) {
    std::lock_guard<std::mutex> lock(qrd::cacheMutex());
    qrd::cache().erase(qrd::md5Hex(wvb_path_folder(folder, file)));
}

std::vector<std::string> QXWebResources::javascriptFilesOfType(const std::string& type) {
    std::vector<std::string> out;
    std::string base = bundlePath();
    if (base.empty()) return out;
    std::error_code ec;
    std::string suffix = "." + type;
    for (const auto& e : std::filesystem::directory_iterator(base + "/javascript", ec)) {
        std::string name = e.path().filename().string();
        // "x.start.js" is of type "start.js"; "start.js" itself too.
        if (name == type || (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)) {
            out.push_back(name);
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

void QXWebResources::registerScheme() {
    auto& context = pf::web::WebContext::shared();
    if (context.hasScheme("lunvex-res")) return;
    context.registerScheme("lunvex-res", [](const std::string& uri) {
        pf::web::SchemeResponse response;
        const std::string prefix = "lunvex-res://webkit/";
        std::string relative;
        if (uri.rfind(prefix, 0) == 0) relative = uri.substr(prefix.size());
        relative = relative.substr(0, relative.find_first_of("?#"));
        if (!relative.empty() && relative.find("..") == std::string::npos && qrd::isServedFolder(relative)) {
            if (auto data = qrd::readFile(bundlePath() + "/" + relative)) {
                response.body = std::move(*data);
                response.mimeType = qrd::mimeOf(relative);
                return response;
            }
        }
        if (uri.rfind("lunvex-res://app/", 0) == 0 && relative.empty()) {
            // The application's resource folder itself: the null page's base.
            response.body = pf::Data(std::string("<html><body></body></html>"));
            return response;
        }
        response.error = pf::Error::make("WebKitNetworkError", 404, "not found: " + uri);
        return response;
    });
}

std::optional<std::string> wvbECJavascriptFolder(const std::string& file) {
    return QXWebResources::wvb_folderStr("javascript", true, file, true);
}
std::optional<std::string> wvbCJavascriptFolder(const std::string& file) {
    return QXWebResources::wvb_folderStr("javascript", false, file, true);
}
std::optional<std::string> wvbECPluginTempleteFolder(const std::string& file) {
    return QXWebResources::wvb_folderStr("plugin/templete", true, file, true);
}

std::string YWRSAClient::PUKey() {
#ifdef LUNVEX_WEBVIEW_PUKEY
    return LUNVEX_WEBVIEW_PUKEY;
#else
    return "";
#endif
}

std::optional<pf::Data> YWRSAClient::decryptData(const pf::Data& data) {
    std::string keyText = PUKey();
    if (keyText.empty() || data.empty()) return std::nullopt;
    // base64 DER SubjectPublicKeyInfo.
    std::vector<unsigned char> der(keyText.size());
    int derLen = EVP_DecodeBlock(der.data(), reinterpret_cast<const unsigned char*>(keyText.data()), static_cast<int>(keyText.size()));
    if (derLen <= 0) return std::nullopt;
    for (auto it = keyText.rbegin(); it != keyText.rend() && *it == '='; ++it) --derLen;
    const unsigned char* p = der.data();
    EVP_PKEY* key = d2i_PUBKEY(nullptr, &p, derLen);
    if (!key) return std::nullopt;
    int block = EVP_PKEY_get_size(key);
    pf::Data out;
    bool ok = block > 0 && data.size() % static_cast<std::size_t>(block) == 0;
    for (std::size_t off = 0; ok && off < data.size(); off += static_cast<std::size_t>(block)) {
        EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(key, nullptr);
        // Recovering a type-1 block is the verify-recover operation.
        ok = ctx && EVP_PKEY_verify_recover_init(ctx) == 1 && EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING) == 1;
        std::vector<unsigned char> plain(static_cast<std::size_t>(block));
        size_t plainLen = plain.size();
        if (ok) {
            ok = EVP_PKEY_verify_recover(ctx, plain.data(), &plainLen, data.data() + off, static_cast<size_t>(block)) == 1;
            if (!ok) pf::log::write("SecKeyEncrypt fail. Error Code: -50");
        }
        if (ok) out.insert(out.end(), plain.begin(), plain.begin() + static_cast<std::ptrdiff_t>(plainLen));
        EVP_PKEY_CTX_free(ctx);
    }
    EVP_PKEY_free(key);
    if (!ok) return std::nullopt;
    return out;
}

}  // namespace lunvex
