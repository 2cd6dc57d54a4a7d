#pragma once
// ContentExtractProtocol: what both content extractors offer the content
// operation. An extractor serves one document and one parser() call on the
// calling thread, and changes the document it was given.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lunvex {

// The extraction result: each part present only when it has a value;
// images are absolute addresses without repeats.
struct QXExtractResult {
    std::optional<std::string> html;
    std::optional<std::string> text;
    std::vector<std::string> imgs;
};

class ContentExtractProtocol {
public:
    using ReadyFilterBlock = std::function<bool(const std::string& imageUrl)>;
    using FilterUrlBlock = std::function<void(const std::string& imageUrl)>;

    virtual ~ContentExtractProtocol() = default;
    virtual QXExtractResult parser() = 0;
};

}  // namespace lunvex
