#include "foundation/attributed/AttributedString.h"

#include <algorithm>
#include <mutex>

namespace pf {

namespace {
std::mutex gMeasurerMutex;
AttributedString::Measurer gMeasurer;
}  // namespace

AttributedString::AttributedString(std::string text, const Dictionary& attributes)
    : text_(std::move(text)), length_(text::length(text_)) {
    if (length_ > 0) runs_.push_back({Range{0, length_}, attributes});
}

Range AttributedString::clamp(Range r) const {
    if (!r.found() || r.location < 0 || r.length < 0) return Range{0, 0};
    std::int64_t loc = std::min(r.location, length_);
    return Range{loc, std::min(r.length, length_ - loc)};
}

Dictionary AttributedString::attributesAtIndex(std::int64_t index, Range* effectiveRange) const {
    for (const auto& run : runs_) {
        if (index >= run.range.location && index < run.range.end()) {
            if (effectiveRange) *effectiveRange = run.range;
            return run.attributes;
        }
    }
    if (effectiveRange) *effectiveRange = Range::notFound();
    return {};
}

Value AttributedString::attributeAtIndex(const std::string& name, std::int64_t index, Range* effectiveRange) const {
    Range r;
    Dictionary d = attributesAtIndex(index, &r);
    if (effectiveRange) {
        *effectiveRange = r;
        if (r.found()) {
            // Widen over neighbouring runs with the same value.
            const Value v = d.get(name);
            std::int64_t start = r.location, end = r.end();
            for (auto it = runs_.rbegin(); it != runs_.rend(); ++it)
                if (it->range.end() == start && it->attributes.get(name) == v) start = it->range.location;
            for (const auto& run : runs_)
                if (run.range.location == end && run.attributes.get(name) == v) end = run.range.end();
            *effectiveRange = Range{start, end - start};
        }
    }
    return d.get(name);
}

void AttributedString::enumerateAttribute(const std::string& name, Range range,
                                          const std::function<void(const Value&, Range)>& f) const {
    Range r = clamp(range);
    std::int64_t pos = r.location;
    while (pos < r.end()) {
        Range eff;
        Value v = attributeAtIndex(name, pos, &eff);
        std::int64_t end = std::min(eff.end(), r.end());
        f(v, Range{pos, end - pos});
        pos = end;
    }
}

void AttributedString::splitAt(std::int64_t pos) {
    for (std::size_t i = 0; i < runs_.size(); ++i) {
        Run& run = runs_[i];
        if (pos > run.range.location && pos < run.range.end()) {
            Run tail{Range{pos, run.range.end() - pos}, run.attributes};
            run.range.length = pos - run.range.location;
            runs_.insert(runs_.begin() + std::ptrdiff_t(i) + 1, std::move(tail));
            return;
        }
    }
}

void AttributedString::merge() {
    std::vector<Run> out;
    for (auto& run : runs_) {
        if (run.range.length == 0) continue;
        if (!out.empty() && out.back().attributes == run.attributes) {
            out.back().range.length += run.range.length;
        } else {
            out.push_back(std::move(run));
        }
    }
    runs_ = std::move(out);
}

template <class F>
void AttributedString::modify(Range range, F f) {
    Range r = clamp(range);
    if (r.length == 0) return;
    splitAt(r.location);
    splitAt(r.end());
    for (auto& run : runs_)
        if (run.range.location >= r.location && run.range.end() <= r.end()) f(run.attributes);
    merge();
}

void AttributedString::addAttribute(const std::string& name, const Value& value, Range range) {
    modify(range, [&](Dictionary& d) { d.set(name, value); });
}

void AttributedString::removeAttribute(const std::string& name, Range range) {
    modify(range, [&](Dictionary& d) { d.remove(name); });
}

void AttributedString::setAttributes(const Dictionary& attributes, Range range) {
    modify(range, [&](Dictionary& d) { d = attributes; });
}

void AttributedString::appendString(const std::string& text, const Dictionary& attributes) {
    std::int64_t added = text::length(text);
    if (added == 0) return;
    text_ += text;
    runs_.push_back({Range{length_, added}, attributes});
    length_ += added;
    merge();
}

std::string AttributedString::substring(Range range) const {
    Range r = clamp(range);
    return text::substring(text_, r.location, r.length);
}

bool AttributedString::operator==(const AttributedString& other) const {
    if (text_ != other.text_ || runs_.size() != other.runs_.size()) return false;
    for (std::size_t i = 0; i < runs_.size(); ++i)
        if (!(runs_[i].range == other.runs_[i].range) || !(runs_[i].attributes == other.runs_[i].attributes))
            return false;
    return true;
}

void AttributedString::setMeasurer(Measurer measurer) {
    std::lock_guard lock(gMeasurerMutex);
    gMeasurer = std::move(measurer);
}

Size AttributedString::suggestFrameSize(Size constraint, Range* fitRange) const {
    Measurer m;
    {
        std::lock_guard lock(gMeasurerMutex);
        m = gMeasurer;
    }
    if (m && length_ > 0) return m(*this, constraint, fitRange);
    if (fitRange) *fitRange = Range{0, 0};
    return Size{};
}

}  // namespace pf
