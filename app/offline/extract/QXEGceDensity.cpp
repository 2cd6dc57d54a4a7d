#include "app/offline/extract/QXEGceDensity.h"

#include <unicode/uchar.h>

#include <cmath>

#include "foundation/text/Utf16.h"

namespace lunvex {

std::int64_t punctuationCount(std::string_view text) {
    std::int64_t count = 0;
    for (char16_t unit : pf::text::toUtf16(text)) {
        if (U16_IS_SURROGATE(unit)) continue;
        if (u_ispunct(static_cast<UChar32>(unit))) ++count;
    }
    return count;
}

bool QXEGceDensity::shouldInvalid() const {
    return tgi + containSelfTags() <= 1 && ti > 0 && pcWt.pcNNumber == 0 && !parentIsBody && !isBody;
}

float QXEGceDensity::calc_sbdi() const {
    const std::int64_t p = punctuationCount(ti_text);
    std::int64_t value = (ti - lti) / (p + 1);
    if (value < 1) value = 1;
    return static_cast<float>(value);
}

float QXEGceDensity::calc_DENSITY() const {
    const std::int64_t denominator = tgi + containSelfTags() - ltgi - lsub_tgi - brNumber - pcWt.pcNNumber -
                                     pcWt.pcSubNNumber - unlikeInfo.ltgi;
    if (denominator <= 0) return 0;
    const std::int64_t numerator = ti + pcWt.pcNNumber + pcWt.pcWeights - lti - unlikeInfo.lti;
    float d = static_cast<float>(static_cast<double>(numerator) / static_cast<double>(denominator));
    if (d <= 0) return 0;
    if (highWeight > 0) d = static_cast<float>(static_cast<double>(d) * 1.2);
    return d;
}

float QXEGceDensity::calc_score(float deviation) {
    if (density == 0) return 0;
    // A deviation of 1 or less is reported once per run by the extractor.
    if (sbdi == 0) return 0;
    const std::int64_t k = text_tag_count + 2 * ptgi + pcWt.pcNNumber + pcWt.pcWeights + containSelfTags() + 2;
    double value = std::log(static_cast<double>(deviation));
    value *= static_cast<double>(density);
    value *= std::log10(static_cast<double>(k));
    value *= std::log(static_cast<double>(sbdi));
    score = static_cast<float>(value);
    return score;
}

void QXEGceAcc::addDateValue(double x) {
    N_ += 1;
    const double n = static_cast<double>(N_);
    s_ += (x - m_) * (x - m_) * (n - 1) / n;
    m_ += (x - m_) / n;
}

double QXEGceAcc::stddev() const { return std::sqrt(var()); }

}  // namespace lunvex
