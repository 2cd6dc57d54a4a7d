#pragma once
// QXEGceDensity: the statistics of one measured node of the text-density
// extractor, with its media and unlikely-element parts, and QXEGceAcc, the
// running mean and deviation of the densities. Lengths count UTF-16 code
// units. A record belongs to one extraction run; calc_score writes only its
// own record, so records may be scored on several threads.
#include <cstdint>
#include <string>
#include <vector>

#include "YWKit/HTML/YWHTMLNode.h"

namespace lunvex {

struct QXEWtInfo {
    std::int64_t pcNNumber = 0;     // media nodes
    std::int64_t pcSubNNumber = 0;  // descendant elements of the media nodes
    std::int64_t pcWeights = 0;     // media weight, may be negative
    std::vector<std::string> images_List;
};

struct QXEUnlikeInfo {
    std::int64_t lti = 0;   // text length of the unlikely elements below
    std::int64_t ltgi = 0;  // their number
};

class QXEGceDensity {
public:
    yw::YWHTMLNodePtr node;
    std::string ti_text;
    std::int64_t ti = 0;
    std::int64_t tgi = 0;
    std::int64_t lti = 0;
    std::int64_t ltgi = 0;
    std::int64_t lsub_tgi = 0;
    std::int64_t ptgi = 0;
    std::int64_t brNumber = 0;
    std::int64_t text_tag_count = 0;
    std::int64_t highWeight = 0;
    bool isBody = false;
    bool parentIsBody = false;
    bool hasTextChild = false;
    QXEWtInfo pcWt;
    QXEUnlikeInfo unlikeInfo;
    float density = 0;
    float sbdi = 0;
    float score = 0;

    std::int64_t containSelfTags() const { return isBody && hasTextChild ? 1 : 0; }
    // A node with text but at most one element and no media, away from the body level.
    bool shouldInvalid() const;
    float calc_sbdi() const;
    float calc_DENSITY() const;
    float calc_score(float deviation);
};

// Welford's running mean and variance.
class QXEGceAcc {
public:
    void addDateValue(double x);
    double mean() const { return m_; }
    double var() const { return N_ < 2 ? 1.0 : s_ / static_cast<double>(N_ - 1); }
    double stddev() const;
    std::int64_t count() const { return N_; }

private:
    double m_ = 0;
    double s_ = 0;
    std::int64_t N_ = 0;
};

// UTF-16 units of the text in the Unicode punctuation categories (P*).
std::int64_t punctuationCount(std::string_view text);

}  // namespace lunvex
