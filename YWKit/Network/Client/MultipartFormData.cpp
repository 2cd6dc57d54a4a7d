#include "YWKit/Network/Client/MultipartFormData.h"

#include <gio/gio.h>

#include <cstdio>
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
    std::string path = pf::folders::tmpDir() + "/multipart-body-" + pf::uuidString();
    auto failed = [&](const std::string& why) {
        std::remove(path.c_str());
        if (error) *error = pf::makeURLError(pf::URLErrorCannotWriteToFile, why, request.url.absoluteString());
        return false;
    };
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return failed("cannot create the form body file");
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        const Part& part = parts_[i];
        std::string head = (i == 0 ? "--" : "\r\n--") + boundary_ + "\r\n";
        for (const auto& [n, v] : part.headers.fields()) head += n + ": " + v + "\r\n";
        head += "\r\n";
        head = encodeText(head, encoding_);
        out.write(head.data(), static_cast<std::streamsize>(head.size()));
        if (!part.filePath.empty()) {
            std::ifstream in(part.filePath, std::ios::binary);
            if (!in) return failed("cannot read " + part.filePath);
            char buf[64 * 1024];
            while (in.read(buf, sizeof buf) || in.gcount() > 0) out.write(buf, in.gcount());
        } else {
            out.write(reinterpret_cast<const char*>(part.body.data()), static_cast<std::streamsize>(part.body.size()));
        }
    }
    std::string tail = "\r\n--" + boundary_ + "--\r\n";
    out.write(tail.data(), static_cast<std::streamsize>(tail.size()));
    out.flush();
    if (!out) return failed("cannot write the form body file");
    auto length = static_cast<long long>(out.tellp());
    out.close();
    {
        std::lock_guard lk(bodyFilesMutex());
        bodyFiles().insert(path);
    }
    request.body.clear();
    request.bodyFile = path;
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
