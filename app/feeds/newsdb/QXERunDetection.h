#pragma once
// Existing-element run detection: tests a list from both ends until a run of
// m equal answers, probes the middle, and tests one by one only where the
// runs leave the answer open. Exact when the missing elements form one block
// at an end of the list. Generic over the elements; the caller gives the tests.
#include <cstddef>
#include <functional>
#include <map>
#include <vector>

namespace lunvex {

template <class T>
struct QXRunDetectionResult {
    std::vector<T> missing;  // in list order
    std::size_t checkCount = 0;
};

namespace run_detection_detail {

// Stop modes: 0 either run reaches m, 1 the missing run, 2 the existing run, other never.
template <class T>
struct Scan {
    std::vector<T> missing;
    std::size_t tested = 0, existRun = 0, missRun = 0;
};

template <class T>
Scan<T> scan(std::vector<T>& list, const std::function<bool(const T&)>& exists, std::size_t m, int mode, bool backward) {
    Scan<T> s;
    std::size_t visited = 0;
    std::vector<T> missBack;  // collected backward, reversed at the end
    const std::size_t n = list.size();
    for (std::size_t k = 0; k < n; ++k) {
        const T& e = backward ? list[n - 1 - k] : list[k];
        ++visited;
        if (exists(e)) {
            ++s.existRun;
            s.missRun = 0;
        } else {
            s.existRun = 0;
            ++s.missRun;
            if (backward) missBack.push_back(e);
            else s.missing.push_back(e);
        }
        ++s.tested;
        bool stop = (mode == 0 && (s.existRun >= m || s.missRun >= m)) || (mode == 1 && s.missRun >= m) ||
                    (mode == 2 && s.existRun >= m);
        if (stop) break;
    }
    if (backward) {
        s.missing.assign(missBack.rbegin(), missBack.rend());
        list.erase(list.end() - static_cast<std::ptrdiff_t>(visited), list.end());
    } else {
        list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(visited));
    }
    return s;
}

}  // namespace run_detection_detail

template <class T>
QXRunDetectionResult<T> estimateFilterExists(const std::vector<T>& list, const std::function<bool(const T&)>& exists,
                                             const std::function<bool(const T&)>& isLastPosition, std::size_t m) {
    using run_detection_detail::scan;
    QXRunDetectionResult<T> out;
    if (list.empty()) return out;
    std::vector<T> w = list;
    std::vector<T> z;
    // Cut at the newest stored element (this first test is not counted).
    if (isLastPosition) {
        if (exists(list.back())) {
            for (std::size_t k = w.size(); k-- > 0;)
                if (isLastPosition(w[k])) {
                    w.erase(w.begin() + static_cast<std::ptrdiff_t>(k), w.end());
                    break;
                }
        } else {
            for (std::size_t k = 0; k < w.size(); ++k)
                if (isLastPosition(w[k])) {
                    w.erase(w.begin(), w.begin() + static_cast<std::ptrdiff_t>(k) + 1);
                    break;
                }
        }
    }
    auto append = [](std::vector<T>& to, const std::vector<T>& from) { to.insert(to.end(), from.begin(), from.end()); };
    auto p1 = scan<T>(w, exists, m, 0, false);
    append(out.missing, p1.missing);
    out.checkCount += p1.tested;
    std::size_t fe = p1.existRun, fm = p1.missRun;
    if (w.empty()) return out;
    auto p2 = scan<T>(w, exists, m, 0, true);
    z = p2.missing;
    out.checkCount += p2.tested;
    std::size_t be = p2.existRun, bm = p2.missRun;
    if (w.empty()) {
        append(out.missing, z);
        return out;
    }
    if (w.size() > 2 * m) {
        if (fe >= m && bm >= m) {
            auto p3 = scan<T>(w, exists, m, 1, false);
            append(out.missing, p3.missing);
            out.checkCount += p3.tested;
            fe = p3.existRun;
            fm = p3.missRun;
        } else if (fm >= m && be >= m) {
            auto p3 = scan<T>(w, exists, m, 1, true);
            append(z, p3.missing);
            out.checkCount += p3.tested;
            be = p3.existRun;
            bm = p3.missRun;
        }
    }
    std::map<std::size_t, bool> probed;
    if (w.size() > 2 * m) {
        std::size_t h = w.size() / 2;
        auto probe = [&](std::size_t pos) {
            bool r = exists(w[pos]);
            probed[pos] = r;
            ++out.checkCount;
            return r;
        };
        if (fm >= m && bm >= m) {
            if (!probe(h) && !(h + 1 < w.size() && probe(h + 1))) {
                append(out.missing, w);
                append(out.missing, z);
                return out;
            }
        } else if (fe >= m && be >= m) {
            if (probe(h) && !(h + 1 < w.size() && !probe(h + 1))) {
                append(out.missing, z);
                return out;
            }
        }
    }
    for (std::size_t k = 0; k < w.size(); ++k) {
        auto it = probed.find(k);
        bool stored;
        if (it != probed.end()) {
            stored = it->second;
        } else {
            stored = exists(w[k]);
            ++out.checkCount;
        }
        if (!stored) out.missing.push_back(w[k]);
    }
    append(out.missing, z);
    return out;
}

}  // namespace lunvex
