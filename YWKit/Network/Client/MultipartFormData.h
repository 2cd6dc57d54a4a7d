#pragma once
// yw::MultipartFormData: builds a multipart/form-data body. Parts are kept as
// descriptions (file parts by path) and written once, part after part, into a
// private temporary file that the request streams as its body, so large file
// parts never sit in memory.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/charset/Encoding.h"
#include "foundation/error/Error.h"
#include "foundation/http/URLRequest.h"
#include "foundation/value/Data.h"

namespace yw {

class MultipartFormData {
public:
    explicit MultipartFormData(pf::StringEncoding encoding = 4);

    const std::string& boundary() const { return boundary_; }
    pf::StringEncoding stringEncoding() const { return encoding_; }
    std::size_t partCount() const { return parts_.size(); }

    // A file part named after the file, with the MIME type of its extension.
    bool appendPartWithFileURL(const pf::URL& fileURL, const std::string& name, pf::ErrorOut error = nullptr);
    bool appendPartWithFileURL(const pf::URL& fileURL, const std::string& name, const std::string& fileName,
                               const std::string& mimeType, pf::ErrorOut error = nullptr);
    void appendPartWithFileData(const pf::Data& data, const std::string& name, const std::string& fileName,
                                const std::string& mimeType);
    void appendPartWithFormData(const pf::Data& data, const std::string& name);
    // A part with its own header fields.
    void appendPartWithHeaders(const pf::HTTPHeaders& headers, const pf::Data& body);

    // Writes the body into a temporary file and makes the request stream it
    // (bodyFile, Content-Type with the boundary, Content-Length). With no parts
    // the request is left unchanged. False (and the error) when the body file
    // cannot be written; the request is then unchanged too.
    bool finishRequest(pf::URLRequest& request, pf::ErrorOut error = nullptr);

    // Whether a path is a body file written by finishRequest (the session
    // removes those when their task ends).
    static bool isTemporaryBodyFile(const std::string& path);
    static void forgetTemporaryBodyFile(const std::string& path);

private:
    struct Part {
        pf::HTTPHeaders headers;
        pf::Data body;
        std::string filePath;  // streamed from the file when set
    };
    std::string headerText(const std::string& name, const std::optional<std::string>& fileName) const;

    pf::StringEncoding encoding_;
    std::string boundary_;
    std::vector<Part> parts_;
};

}  // namespace yw
