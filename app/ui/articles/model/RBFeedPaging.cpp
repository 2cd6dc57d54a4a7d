#include "app/ui/articles/model/RBFeedPaging.h"

#include <algorithm>

namespace lunvex::ui {

namespace feed_paging_detail {

bool sameDate(const std::optional<pf::Date>& a, const std::optional<pf::Date>& b) {
    return a && b && a->secondsSince1970 == b->secondsSince1970;
}

std::string textOf(const RBDateText& text, const std::optional<pf::Date>& date) {
    if (!date || !text) return {};
    return text(*date);
}

RBLMSectionPtr sectionOf(RBModels rows, const RBDateText& text) {
    auto s = RBLMSection::make();
    s->modes = std::move(rows);
    s->desc = textOf(text, s->downloadDate());
    return s;
}

}  // namespace feed_paging_detail

long RBGroupedPage::count() const {
    long n = static_cast<long>(anchorRows.size());
    for (const auto& s : sections) n += static_cast<long>(s->modes.size());
    return n;
}

RBSections RBGroupConsecutive(const RBModels& models, const RBDateText& text) {
    RBSections out;
    if (models.empty()) return out;
    std::optional<pf::Date> current = models.front() ? articleDownloadDate(*models.front()) : std::nullopt;
    auto section = RBLMSection::make(feed_paging_detail::textOf(text, current));
    for (const auto& m : models) {
        if (!m) continue;
        auto d = articleDownloadDate(*m);
        if (d && !feed_paging_detail::sameDate(d, current)) {
            if (!section->modes.empty() || !out.empty() || current) out.push_back(section);
            current = d;
            section = RBLMSection::make(feed_paging_detail::textOf(text, current));
        }
        section->modes.push_back(m);
    }
    if (!section->modes.empty()) out.push_back(section);
    // A first run without rows (the first article had no date and the
    // second one had) would be an empty section: drop it.
    out.erase(std::remove_if(out.begin(), out.end(), [](const RBLMSectionPtr& s) { return s->modes.empty(); }),
              out.end());
    return out;
}

RBGroupedPage RBGroupAnchored(const RBModels& models, const std::optional<pf::Date>& anchorDate, OptInt anchorNid,
                              const RBDateText& text) {
    RBGroupedPage page;
    page.anchorNid = anchorNid;
    for (const auto& m : models) {
        if (!m) continue;
        auto d = articleDownloadDate(*m);
        if (feed_paging_detail::sameDate(d, anchorDate)) {
            page.anchorRows.push_back(m);
            continue;
        }
        RBLMSectionPtr into;
        if (d)
            for (const auto& s : page.sections)
                if (feed_paging_detail::sameDate(s->downloadDate(), d)) {
                    into = s;
                    break;
                }
        if (!into) {
            into = RBLMSection::make(feed_paging_detail::textOf(text, d));
            page.sections.push_back(into);
        }
        into->modes.push_back(m);
    }
    return page;
}

RBListChanges RBMergeLaterPage(RBSections& sections, RBGroupedPage page, const RBDateText& text) {
    RBListChanges changes;
    if (!page.anchorRows.empty()) {
        const bool joins = !sections.empty() && page.anchorNid && sections.back()->footerNid() == page.anchorNid;
        if (joins) {
            const long last = static_cast<long>(sections.size()) - 1;
            auto& modes = sections.back()->modes;
            const long old = static_cast<long>(modes.size());
            for (long i = 0; i < static_cast<long>(page.anchorRows.size()); ++i)
                changes.insertedRows.push_back(RBIndexPath::make(old + i, last));
            modes.insert(modes.end(), page.anchorRows.begin(), page.anchorRows.end());
            if (old >= 1) changes.corners.push_back({RBIndexPath::make(old - 1, last), old == 1 ? 1 : 0});
        } else {
            // The row the page was asked after is gone: its articles open a section.
            page.sections.insert(page.sections.begin(), feed_paging_detail::sectionOf(std::move(page.anchorRows), text));
        }
    }
    for (auto& s : page.sections) {
        changes.insertedSections.insert(static_cast<long>(sections.size()));
        sections.push_back(std::move(s));
    }
    return changes;
}

RBListChanges RBMergeEarlierPage(RBSections& sections, RBGroupedPage page, const RBDateText& text,
                                 const std::optional<RBIndexPath>& visibleFirst, std::optional<RBIndexPath>* target) {
    RBListChanges changes;
    const bool joins = !page.anchorRows.empty() && !sections.empty() && page.anchorNid &&
                       sections.front()->headerNid() == page.anchorNid;
    if (!page.anchorRows.empty() && !joins) page.sections.push_back(feed_paging_detail::sectionOf(std::move(page.anchorRows), text));
    const long k = static_cast<long>(page.sections.size());
    const long a = joins ? static_cast<long>(page.anchorRows.size()) : 0;
    if (joins) {
        auto& modes = sections.front()->modes;
        const long old = static_cast<long>(modes.size());
        modes.insert(modes.begin(), page.anchorRows.begin(), page.anchorRows.end());
        for (long i = 0; i < a; ++i) changes.insertedRows.push_back(RBIndexPath::make(i, k));
        if (old >= 1) changes.corners.push_back({RBIndexPath::make(a, k), old == 1 ? 2 : 0});
    }
    for (long i = 0; i < k; ++i) changes.insertedSections.insert(i);
    sections.insert(sections.begin(), page.sections.begin(), page.sections.end());
    if (target) {
        target->reset();
        if (visibleFirst) {
            auto p = *visibleFirst;
            if (p.section == 0) p.row += a;
            p.section += k;
            *target = p;
        }
    }
    return changes;
}

RBListChanges RBMergeJump(RBSections& sections, const RBModels& models, const RBDateText& text) {
    RBListChanges changes;
    QXEModelPtr lastRow = !sections.empty() && !sections.back()->modes.empty() ? sections.back()->modes.back() : nullptr;
    auto at = models.end();
    if (lastRow)
        at = std::find_if(models.begin(), models.end(), [&](const QXEModelPtr& m) { return m && m->isEqual(lastRow.get()); });
    if (at != models.end()) {
        std::optional<pf::Date> current = sections.back()->downloadDate();
        RBModels append;
        RBSections fresh;
        RBLMSectionPtr open;
        std::optional<pf::Date> openDate;
        for (auto it = at + 1; it != models.end(); ++it) {
            if (!*it) continue;
            auto d = articleDownloadDate(**it);
            if (!open) {
                if (!d || feed_paging_detail::sameDate(d, current)) {
                    append.push_back(*it);
                    continue;
                }
            } else if (!d || feed_paging_detail::sameDate(d, openDate)) {
                open->modes.push_back(*it);
                continue;
            }
            if (open) fresh.push_back(open);
            open = RBLMSection::make(feed_paging_detail::textOf(text, d));
            openDate = d;
            open->modes.push_back(*it);
        }
        if (open) fresh.push_back(open);
        const long last = static_cast<long>(sections.size()) - 1;
        auto& modes = sections.back()->modes;
        const long old = static_cast<long>(modes.size());
        for (long i = 0; i < static_cast<long>(append.size()); ++i)
            changes.insertedRows.push_back(RBIndexPath::make(old + i, last));
        modes.insert(modes.end(), append.begin(), append.end());
        if (!append.empty() && old >= 1) changes.corners.push_back({RBIndexPath::make(old - 1, last), old == 1 ? 1 : 0});
        for (auto& s : fresh) {
            changes.insertedSections.insert(static_cast<long>(sections.size()));
            sections.push_back(std::move(s));
        }
        return changes;
    }
    auto fresh = RBGroupConsecutive(models, text);
    if (fresh.empty()) return changes;
    for (long i = 0; i < static_cast<long>(sections.size()); ++i) changes.deletedSections.insert(i);
    for (long i = 0; i < static_cast<long>(fresh.size()); ++i) changes.insertedSections.insert(i);
    sections = std::move(fresh);
    return changes;
}

RBFitResult RBSizeToFit(RBSections& sections, bool fromEnd, long attachMax, long cleanMax,
                        const std::set<RBIndexPath>& keep) {
    RBFitResult r;
    if (attachMax < cleanMax || cleanMax <= 0) return r;
    long total = 0;
    for (const auto& s : sections) {
        total += static_cast<long>(s->modes.size());
        if (total >= attachMax) break;
    }
    if (total <= 0 || total < attachMax) return r;
    r.ran = true;
    auto countRead = [&](const QXEModelPtr& m) {
        if (m && m->browsed()) ++r.removedRead;
    };
    if (fromEnd) {
        while (!sections.empty() && r.removedRows < cleanMax) {
            const long index = static_cast<long>(sections.size()) - 1;
            auto& modes = sections.back()->modes;
            const long rows = static_cast<long>(modes.size());
            if (rows == 0 || r.removedRows + rows <= cleanMax) {
                r.changes.deletedSections.insert(index);
                for (const auto& m : modes) countRead(m);
                r.removedRows += rows;
                sections.pop_back();
                continue;
            }
            while (r.removedRows < cleanMax) {
                countRead(modes.back());
                r.changes.deletedRows.push_back(RBIndexPath::make(static_cast<long>(modes.size()) - 1, index));
                modes.pop_back();
                ++r.removedRows;
            }
            break;
        }
        return r;
    }
    long index = 0;  // the section's index before the trim
    bool stop = false;
    while (!sections.empty() && r.removedRows < cleanMax && !stop) {
        auto& modes = sections.front()->modes;
        const long rows = static_cast<long>(modes.size());
        if (rows == 0 || r.removedRows + rows <= cleanMax) {
            r.changes.deletedSections.insert(index);
            for (const auto& m : modes) countRead(m);
            r.removedRows += rows;
            sections.erase(sections.begin());
            ++index;
            continue;
        }
        for (long row = 0; row < rows && r.removedRows < cleanMax; ++row) {
            if (keep.count(RBIndexPath::make(row, index))) {
                stop = true;
                break;
            }
            countRead(modes.front());
            r.changes.deletedRows.push_back(RBIndexPath::make(row, index));
            modes.erase(modes.begin());
            ++r.removedRows;
        }
        break;
    }
    return r;
}

int RBRemoveRow(RBSections& sections, RBIndexPath row, RBListChanges* changes) {
    if (row.section < 0 || row.section >= static_cast<long>(sections.size())) return 0;
    auto& modes = sections[static_cast<std::size_t>(row.section)]->modes;
    const long rows = static_cast<long>(modes.size());
    if (row.row < 0 || row.row >= rows) return 0;
    modes.erase(modes.begin() + row.row);
    if (modes.empty()) {
        sections.erase(sections.begin() + row.section);
        if (changes) changes->deletedSections.insert(row.section);
        return 2;
    }
    if (changes) {
        changes->deletedRows.push_back(row);
        const long left = rows - 1;
        if (row.row == 0) changes->corners.push_back({RBIndexPath::make(0, row.section), left == 1 ? 3 : 1});
        if (row.row == rows - 1)
            changes->corners.push_back({RBIndexPath::make(left - 1, row.section), left == 1 ? 3 : 2});
    }
    return 1;
}

std::optional<RBIndexPath> RBBeforeIndexPath(RBIndexPath path, const RBSectionCount& count, bool sameSection) {
    if (path.row >= 1) return RBIndexPath::make(path.row - 1, path.section);
    if (sameSection || !count || path.section < 1) return std::nullopt;
    auto n = count(path.section - 1);
    if (!n || *n == 0) return std::nullopt;
    return RBIndexPath::make(*n - 1, path.section - 1);
}

std::optional<RBIndexPath> RBAfterIndexPath(RBIndexPath path, const RBSectionCount& count, bool sameSection) {
    if (!count || path.section < 0) return std::nullopt;
    auto n = count(path.section);
    if (!n || *n == 0) return std::nullopt;
    if (path.row >= *n) return std::nullopt;
    if (path.row != 0 && path.row + 1 != *n) return RBIndexPath::make(path.row + 1, path.section);
    if (sameSection) return std::nullopt;
    auto next = count(path.section + 1);
    if (!next || *next == 0) return std::nullopt;
    return RBIndexPath::make(0, path.section + 1);
}

std::optional<RBIndexPath> RBFindArticle(const RBSections& sections, const QXEModel* model) {
    if (!model) return std::nullopt;
    for (long s = 0; s < static_cast<long>(sections.size()); ++s) {
        const auto& modes = sections[static_cast<std::size_t>(s)]->modes;
        for (long r = 0; r < static_cast<long>(modes.size()); ++r)
            if (modes[static_cast<std::size_t>(r)].get() == model) return RBIndexPath::make(r, s);
    }
    return std::nullopt;
}

long RBRowCount(const RBSections& sections) {
    long n = 0;
    for (const auto& s : sections) n += static_cast<long>(s->modes.size());
    return n;
}

}  // namespace lunvex::ui
