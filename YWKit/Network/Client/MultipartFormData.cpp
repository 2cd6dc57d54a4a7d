#include "YWKit/Network/Client/MultipartFormData.h"

#include <gio/gio.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>

#include "foundation/charset/Converter.h"
#include "foundation/files/Folders.h"
#include "foundation/http/URLError.h"
#include "foundation/system/Random.h"
#include "foundation/value/UUID.h"

namespace yw {

namespace {

std::mutex& bodyFilesMutex() {
    static std::mutex m;
    return m;
}
std::set<std::string>& bodyFiles() {
    static std::set<std::string> s;
    return s;
}

// Quotes and line breaks would end the header field early.
std::string quotedParameter(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '"') out += "%22";
        else if (c == '\r') out += "%0D";
        else if (c == '\n') out += "%0A";
        else out += c;
    }
    return out;
}

std::string mimeTypeForFileName(const std::string& fileName) {
    gchar* type = g_content_type_guess(fileName.c_str(), nullptr, 0, nullptr);
    std::string out = "application/octet-stream";
    if (type) {
        if (gchar* mime = g_content_type_get_mime_type(type)) {
            out = mime;
            g_free(mime);
        }
        g_free(type);
    }
    return out;
}

std::string encodeText(const std::string& utf8, pf::StringEncoding encoding) {
    if (encoding == 4) return utf8;
    if (auto e = pf::charset::encodeWithStringEncoding(utf8, encoding)) return *e;
    return utf8;
}

}  // namespace

MultipartFormData::MultipartFormData(pf::StringEncoding encoding) : encoding_(encoding) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "Boundary+%08X%08X", pf::randomUInt32(), pf::randomUInt32());
    boundary_ = buf;
}

std::string MultipartFormData::headerText(const std::string& name, const std::optional<std::string>& fileName) const {
    std::string h = "form-data; name=\"" + quotedParameter(name) + "\"";
    if (fileName) h += "; filename=\"" + quotedParameter(*fileName) + "\"";
    return h;
}

bool MultipartFormData::appendPartWithFileURL(const pf::URL& fileURL, const std::string& name, pf::ErrorOut error) {
    std::string fileName = fileURL.lastPathComponent();
    return appendPartWithFileURL(fileURL, name, fileName, mimeTypeForFileName(fileName), error);
}

bool MultipartFormData::appendPartWithFileURL(const pf::URL& fileURL, const std::string& name,
                                              const std::string& fileName, const std::string& mimeType,
                                              pf::ErrorOut error) {
    if (!fileURL.isFileURL()) {
        if (error) *error = pf::makeURLError(pf::URLErrorBadURL, "Expected URL to be a file URL", fileURL.absoluteString());
        return false;
    }
    std::string path = fileURL.path();
    GFile* f = g_file_new_for_path(path.c_str());
    GFileType type = g_file_query_file_type(f, G_FILE_QUERY_INFO_NONE, nullptr);
    g_object_unref(f);
    if (type != G_FILE_TYPE_REGULAR) {
        if (error)
            *error = pf::makeURLError(pf::URLErrorFileDoesNotExist,
                                      type == G_FILE_TYPE_UNKNOWN ? "File URL not reachable." : "File URL is not a file.",
                                      fileURL.absoluteString());
        return false;
    }
    Part part;
    part.headers.set("Content-Disposition", headerText(name, fileName));
    part.headers.set("Content-Type", mimeType);
    part.filePath = path;
    parts_.push_back(std::move(part));
    return true;
}

void MultipartFormData::appendPartWithFileData(const pf::Data& data, const std::string& name,
                                               const std::string& fileName, const std::string& mimeType) {
    Part part;
    part.headers.set("Content-Disposition", headerText(name, fileName));
    part.headers.set("Content-Type", mimeType);
    part.body = data;
    parts_.push_back(std::move(part));
}

void MultipartFormData::appendPartWithFormData(const pf::Data& data, const std::string& name) {
    Part part;
    part.headers.set("Content-Disposition", headerText(name, std::nullopt));
    part.body = data;
    parts_.push_back(std::move(part));
}

void MultipartFormData::appendPartWithHeaders(const pf::HTTPHeaders& headers, const pf::Data& body) {
    Part part;
    part.headers = headers;
    part.body = body;
    parts_.push_back(std::move(part));
}

bool MultipartFormData::finishRequest(pf::URLRequest& request, pf::ErrorOut error) {
    if (parts_.empty()) return true;
    // Only the part texts are made here: file parts are read by the session
    // while it sends the body.
    std::vector<pf::URLRequest::BodyPart> pieces;
    long long length = 0;
    auto text = [&](const std::string& t) {
        pf::URLRequest::BodyPart p;
        p.bytes = pf::Data(t.begin(), t.end());
        length += static_cast<long long>(t.size());
        pieces.push_back(std::move(p));
    };
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        const Part& part = parts_[i];
        std::string head = (i == 0 ? "--" : "\r\n--") + boundary_ + "\r\n";
        for (const auto& [n, v] : part.headers.fields()) head += n + ": " + v + "\r\n";
        head += "\r\n";
        text(encodeText(head, encoding_));
        if (!part.filePath.empty()) {
            std::error_code ec;
            auto size = std::filesystem::file_size(part.filePath, ec);
            if (ec || !std::filesystem::is_regular_file(part.filePath, ec)) {
                if (error) *error = pf::makeURLError(pf::URLErrorCannotWriteToFile, "cannot read " + part.filePath,
                                                     request.url.absoluteString());
                return false;
            }
            pf::URLRequest::BodyPart p;
            p.filePath = part.filePath;
            length += static_cast<long long>(size);
            pieces.push_back(std::move(p));
        } else {
            pf::URLRequest::BodyPart p;
            p.bytes = part.body;
            length += static_cast<long long>(part.body.size());
            pieces.push_back(std::move(p));
        }
    }
    text("\r\n--" + boundary_ + "--\r\n");
    request.body.clear();
    request.bodyFile.clear();
    request.bodyParts = std::move(pieces);
    request.setValue("multipart/form-data; boundary=" + boundary_, "Content-Type");
    request.setValue(std::to_string(length), "Content-Length");
    return true;
}

bool MultipartFormData::isTemporaryBodyFile(const std::string& path) {
    std::lock_guard lk(bodyFilesMutex());
    return bodyFiles().count(path) > 0;
}

void MultipartFormData::forgetTemporaryBodyFile(const std::string& path) {
    {
        std::lock_guard lk(bodyFilesMutex());
        if (!bodyFiles().erase(path)) return;
    }
    std::remove(path.c_str());
}

}  // namespace yw
