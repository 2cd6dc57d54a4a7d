#pragma once
// pf::AttributedString: UTF-8 text with attribute runs over UTF-16 ranges.
// Every position of the text belongs to exactly one run; neighbouring runs
// with equal attributes are merged. One thread at a time.
#include <functional>
#include <string>
#include <vector>

#include "foundation/geometry/Geometry.h"
#include "foundation/text/Utf16.h"
#include "foundation/value/Value.h"

namespace pf {

class AttributedString {
public:
    struct Run {
        Range range;
        Dictionary attributes;
    };

    AttributedString() = default;
    explicit AttributedString(std::string text, const Dictionary& attributes = {});

    const std::string& string() const { return text_; }
    std::int64_t length() const { return length_; }
    const std::vector<Run>& runs() const { return runs_; }

    // The attributes at a position and the run's range; empty past the end.
    Dictionary attributesAtIndex(std::int64_t index, Range* effectiveRange = nullptr) const;
    Value attributeAtIndex(const std::string& name, std::int64_t index, Range* effectiveRange = nullptr) const;
    // Calls f for each stretch of the range with one value of the attribute (null where unset).
    void enumerateAttribute(const std::string& name, Range range,
                            const std::function<void(const Value& value, Range range)>& f) const;

    // Ranges are clamped to the text.
    void addAttribute(const std::string& name, const Value& value, Range range);
    void removeAttribute(const std::string& name, Range range);
    void setAttributes(const Dictionary& attributes, Range range);
    void appendString(const std::string& text, const Dictionary& attributes = {});

    std::string substring(Range range) const;
    bool operator==(const AttributedString& other) const;

    // What the layout engine suggests for the text within a constraint; the
    // characters that fit go to fitRange. The graphics layer installs it; the
    // default measures nothing (zero size, empty fit).
    using Measurer = std::function<Size(const AttributedString& text, Size constraint, Range* fitRange)>;
    static void setMeasurer(Measurer measurer);
    Size suggestFrameSize(Size constraint, Range* fitRange = nullptr) const;

private:
    Range clamp(Range r) const;
    // Splits runs so that a boundary falls at pos.
    void splitAt(std::int64_t pos);
    void merge();
    template <class F>
    void modify(Range range, F f);

    std::string text_;
    std::int64_t length_ = 0;
    std::vector<Run> runs_;
};

}  // namespace pf
