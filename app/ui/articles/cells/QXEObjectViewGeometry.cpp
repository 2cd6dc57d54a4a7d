#include "app/ui/articles/cells/QXEObjectViewGeometry.h"

#include <algorithm>
#include <cmath>

#include "app/feeds/model/QXEModelProtocol.h"
#include "app/ui/articles/cells/QXEObjectView.h"
#include "foundation/text/Utf16.h"

namespace lunvex::ui {

namespace object_view_geometry {

// Single-precision ceiling: the row metrics round in float.
double ceilF(double v) { return double(std::ceil(float(v))); }
double clampTo(double v, double a, double b) { return std::min(std::max(v, a), b); }
double bottomOf(const pf::Rect& r) { return r.origin.y + r.size.height; }
double rightOf(const pf::Rect& r) { return r.origin.x + r.size.width; }

std::string urlText(const OptURL& url) { return url ? url->absoluteString() : std::string(); }

// The three label values with duplicates dropped.
std::array<std::string, 3> dropDuplicates(std::array<std::string, 3> v) {
    if (!v[1].empty() && v[1] == v[0]) v[1].clear();
    if (v[1].empty()) {
        if (v[2] == v[0]) v[2].clear();
    } else if (v[2] == v[1] || v[2] == v[0]) {
        v[2].clear();
    }
    return v;
}

// Three slots side by side from x.
void threeSlots(QXEObjectGeometry& g, double x, double y, double width) {
    const double lw = ceilF(width / 3);
    for (int i = 0; i < 3; ++i) g.slots[i] = {{x + lw * i, y}, {lw, kQXEBottomLabelHeight}};
}

// Two slots of half the width; the third equals the second.
void twoSlots(QXEObjectGeometry& g, double x, double y, double width) {
    const double lw = ceilF(width * 0.5);
    g.slots[0] = {{x, y}, {lw, kQXEBottomLabelHeight}};
    g.slots[1] = {{x + lw, y}, {lw, kQXEBottomLabelHeight}};
    g.slots[2] = g.slots[1];
}

void oneSlot(QXEObjectGeometry& g, double x, double y, double width) {
    for (auto& s : g.slots) s = {{x, y}, {width, kQXEBottomLabelHeight}};
}

void rowSlots(QXEObjectGeometry& g, double x, double y, double width) {
    if (g.labelCount >= 3) threeSlots(g, x, y, width);
    else if (g.labelCount == 2) twoSlots(g, x, y, width);
    else if (g.labelCount == 1) oneSlot(g, x, y, width);
}

// Which slot each shown label takes, and its alignment.
void assignSlots(QXEObjectGeometry& g) {
    const bool l = g.labelShown[0], m = g.labelShown[1], r = g.labelShown[2];
    using A = QXELabelAlignment;
    auto put = [&](int label, int slot, A alignment) {
        g.labelSlot[label] = slot;
        g.labelAlignment[label] = alignment;
    };
    if (l) {
        put(0, 0, A::Left);
        if (m && r) {
            put(1, 1, A::Right);
            put(2, 2, A::Center);
        } else if (m) {
            put(1, 1, A::Center);
        } else if (r) {
            put(2, 2, A::Center);
        }
    } else if (m) {
        put(1, 0, A::Left);
        if (r) put(2, 1, A::Center);
    } else if (r) {
        put(2, 0, A::Left);
    }
}

double labelsBottom(const QXEObjectGeometry& g) {
    double b = 0;
    for (int i = 0; i < 3; ++i)
        if (g.labelSlot[i] >= 0) b = std::max(b, bottomOf(g.slots[std::size_t(g.labelSlot[i])]));
    return b;
}

pf::Size layoutImageSize(std::int64_t type, double width, double cw) {
    switch (type) {
        case 1: {
            const double q = ceilF((width - 16) * 0.25);
            return {ceilF(q - 12), ceilF(ceilF(q * 1.45) - 33)};
        }
        case 2: return QXEObjectView::CELLImgSizeForMaxWidth(cw, true);
        case 3:
        case 5: return {ceilF(cw - 2), ceilF(cw * 0.5)};
        default: return QXEObjectView::CELLImgSizeForMaxWidth(cw, false);
    }
}

void photoArrangement(QXEObjectGeometry& g, const QXEObjectContent& c, double cw) {
    g.arrangement = QXEObjectArrangement::Photo;
    const double iw = g.imageSize.width, ih = g.imageSize.height;
    const double th = QXEObjectView::LabelHeight(c.title, QXEObjectView::titleFont(), cw);
    const double t = th > 0 ? clampTo(th, 21, 46) : th;
    g.title = {{0, 0}, {cw, ceilF(t)}};
    const double gap = ceilF((cw - 2 - 3 * iw) * 0.5);
    const double y = bottomOf(g.title) + 8;
    g.images[0] = {{1, y}, {iw, ih}};
    g.images[1] = {{1 + iw + gap, y}, {iw, ih}};
    g.images[2] = {{rightOf(g.images[1]) + gap, y}, {iw, ih}};
    g.imageShown = {true, true, true};
    rowSlots(g, 0, y + ih + 8, g.labelCount == 1 ? ceilF(cw) : cw);
    for (int i = 0; i < 3; ++i) {
        g.imageURL[std::size_t(i)] = c.imageURLs[std::size_t(i)];
        g.imageIndex[std::size_t(i)] = i;
    }
    g.maskOn = {true, false, true};
    g.corners = {5, 1, 10};
    assignSlots(g);
    // Without labels the row keeps a gap under the pictures like the one above them.
    g.bottomInset = g.labelCount == 0 ? 8 : 0;
    g.neededContentHeight = std::max(bottomOf(g.images[0]), labelsBottom(g)) + g.bottomInset;
}

void textArrangement(QXEObjectGeometry& g, const QXEObjectContent& c, double cw) {
    g.arrangement = QXEObjectArrangement::Text;
    const double th = QXEObjectView::LabelHeight(c.title, QXEObjectView::titleFont(), cw);
    g.title = {{0, 0}, {cw, clampTo(th, 21, 46)}};
    double y = bottomOf(g.title);
    double bottom = y;
    if (c.shouldShowDesc) {
        const double dh = QXEObjectView::LabelHeight(c.desc, QXEObjectView::descFont(), cw);
        if (dh > 0) {
            g.desc = {{0, y + 8}, {cw, clampTo(dh, 21, 50)}};
            g.descShown = true;
            bottom = bottomOf(g.desc);
            y = bottom + 8;
        }
    }
    rowSlots(g, 0, y + 8, cw);
    g.imageShown = {false, false, false};
    g.maskOn = {false, false, false};
    g.corners = {5, 1, 10};
    g.imageIndex[2] = 2;
    assignSlots(g);
    g.neededContentHeight = std::max(bottom, labelsBottom(g));
}

void imageArrangement(QXEObjectGeometry& g, const QXEObjectContent& c, double width, double cw, double ch) {
    g.arrangement = QXEObjectArrangement::Image;
    const double lh = kQXEBottomLabelHeight;
    double iw = g.imageSize.width, ih = g.imageSize.height;
    const bool big = c.layoutType == 3 || c.layoutType == 5;
    bool fullWidth = false, labelsBelow = false, wide = false;
    double y0 = 0;
    if (!big && QXEObjectView::NoTextAutoMaxImage() && c.title.empty() && c.desc.empty()) {
        iw = ceilF(cw - 2);
        ih = ceilF(cw * 0.5);
        fullWidth = labelsBelow = true;
        y0 = 8;
    } else if (big) {
        fullWidth = labelsBelow = true;
        y0 = 8;
    } else if (g.labelCount == 3 || (width <= 320 && g.labelCount >= 1)) {
        labelsBelow = true;
        y0 = ceilF(std::max(4.0, (ch - ih - 8 - lh) * 0.5));
    } else {
        y0 = ceilF(std::max(0.0, (ch - ih) * 0.5));
        wide = width > 320 && g.labelCount >= 1;
    }
    g.imageSize = {iw, ih};
    pf::Rect image{{ceilF(cw - iw - 1), y0}, {iw, ih}};
    const double titleWidth = fullWidth ? cw : cw - iw - 8;
    const double th = QXEObjectView::LabelHeight(c.title, QXEObjectView::titleFont(), titleWidth);
    const double t = th > 0 ? clampTo(th, 21, 46) : th;
    pf::Rect title{{0, y0}, {titleWidth, t}};
    if (fullWidth) image.origin.y = bottomOf(title) + (t > 0.5 ? 8 : 0);

    const bool descBeside = g.labelCount <= 2 && !c.desc.empty() && c.layoutType == 1;
    double d = 0;
    if (descBeside) {
        const double dh = QXEObjectView::LabelHeight(c.desc, QXEObjectView::descFont(), titleWidth);
        d = dh > 0 ? clampTo(dh, 21, 50) : dh;
    }
    const double ihp = image.size.height;
    bool besideSlots = false;
    double ly = 0;
    pf::Rect desc;
    bool descShown = false;
    auto move = [](pf::Rect& r, double dy) { r.origin.y += dy; };
    if (descBeside && d > 0) {
        desc = {{title.origin.x, bottomOf(title) + 8}, {titleWidth, d}};
        descShown = true;
        if (labelsBelow) {
            const double e = ceilF(ihp - t - 8 - d);
            if (e > 0) {
                const double s = ceilF(e * 0.5);
                move(title, s), move(desc, s);
            } else if (e > -8) {
                move(title, -4);
                desc.origin.y = ceilF(desc.origin.y - 4);
            } else if (e > -12) {
                title.origin.y = ceilF(title.origin.y - 4);
                desc.origin.y = ceilF(desc.origin.y - 8);
            } else {
                desc.size.height = std::max(21.0, ceilF(d * 0.5));
                const double e2 = ceilF(ihp - t - 8 - desc.size.height);
                if (e2 > 0) {
                    const double s = ceilF(e2 * 0.5);
                    move(title, s), move(desc, s);
                } else {
                    descShown = false;
                }
            }
        } else if (wide) {
            const double e = ceilF(ihp - t - 8 - d - 8 - lh);
            if (e > 0) {
                const double s = ceilF(e / 3);
                move(title, s), move(desc, s);
                ly = bottomOf(desc) + 8;
            } else if (e > -8) {
                move(desc, -4);
                ly = ceilF(bottomOf(desc) + 4);
            } else if (e > -16) {
                move(desc, -8);
                ly = bottomOf(desc) + 2;
            } else {
                title.origin.y = ceilF(title.origin.y - 4);
                desc.origin.y = ceilF(desc.origin.y - 12);
                ly = bottomOf(desc);
            }
            besideSlots = true;
        }
    } else if (labelsBelow) {
        if (!fullWidth) {
            const double e = ceilF((ihp - t) * 0.5);
            if (e > 0) move(title, e);
        }
    } else {
        const double e = ceilF((ihp - t - (wide ? lh + 8 : 0)) * 0.5);
        if (e > 0) move(title, e);
        ly = bottomOf(title) + 8;
        besideSlots = true;
    }
    if (besideSlots && wide) {
        twoSlots(g, title.origin.x, ly, titleWidth);
    } else if (labelsBelow) {
        const double below = bottomOf(image) + 8;
        rowSlots(g, 0, below, cw);
    }
    g.title = title;
    g.desc = desc;
    g.descShown = descShown;
    g.images[2] = image;
    g.imageShown = {false, false, true};
    g.verticalPlaceholder = image.size.height > image.size.width;
    g.imageURL[2] = c.imageURLs[0];
    g.imageIndex[2] = 0;
    g.maskOn = {false, false, true};
    g.corners = {5, 1, 15};
    assignSlots(g);
    double bottom = std::max(bottomOf(image), labelsBottom(g));
    if (t > 0) bottom = std::max(bottom, bottomOf(title));
    if (descShown) bottom = std::max(bottom, bottomOf(desc));
    // A side image keeps a small inset above and below; a full-width one starts 8 down already.
    g.bottomInset = fullWidth ? 0 : 4;
    g.neededContentHeight = bottom + g.bottomInset;
}

}  // namespace object_view_geometry

using namespace object_view_geometry;

QXEObjectContent QXEObjectContent::from(QXEModelProtocol& item, const QXEObjectOptions& options,
                                        const std::optional<pf::Dictionary>& bindValues) {
    QXEObjectContent c;
    c.layoutType = item.imageLayoutType();
    c.title = item.showTitle().value_or("");
    c.shouldShowDesc = item.shouldShowDesc();
    if (c.shouldShowDesc && !options.noDesc) c.desc = item.showDesc().value_or("");
    if (!options.noSubDesc) {
        if (bindValues) {
            static const char* keys[3] = {"cell.bottomLeftLabel", "cell.bottomMiddleLabel", "cell.bottomRightLabel"};
            for (int i = 0; i < 3; ++i)
                if (const auto* v = bindValues->find(keys[i]); v && v->isString()) c.labels[std::size_t(i)] = v->asString();
        } else {
            c.labels = {item.showLeftLabel().value_or(""), item.showMiddleLabel().value_or(""),
                        item.showRightLabel().value_or("")};
        }
    }
    c.noImage = options.noImage;
    if (!options.noImage) {
        c.photoModal = item.photoModal();
        c.imageURLs = {urlText(item.imageURL()), urlText(item.imageURL1()), urlText(item.imageURL2())};
    }
    return c;
}

QXEObjectGeometry QXEObjectLayout(const QXEObjectContent& c, double width, double height) {
    QXEObjectGeometry g;
    g.layoutType = c.layoutType;
    g.content = {{kQXEContentX, kQXEContentY}, {ceilF(width - 24), ceilF(height - 32)}};
    const double cw = g.content.size.width, ch = g.content.size.height;
    g.imageSize = layoutImageSize(c.layoutType, width, cw);
    g.labels = dropDuplicates(c.labels);
    for (int i = 0; i < 3; ++i) {
        // A value of one character is not shown as a stray mark.
        g.labelShown[std::size_t(i)] = pf::text::length(g.labels[std::size_t(i)]) >= 2;
        if (g.labelShown[std::size_t(i)]) ++g.labelCount;
    }
    const bool photo = !c.noImage && c.photoModal;
    const bool hasImage = !c.noImage && std::any_of(c.imageURLs.begin(), c.imageURLs.end(),
                                                    [](const std::string& u) { return !u.empty(); });
    if (photo) photoArrangement(g, c, cw);
    else if (hasImage) imageArrangement(g, c, width, cw, ch);
    else textArrangement(g, c, cw);
    return g;
}

double QXEObjectRowHeight(const QXEObjectContent& content, double width) {
    // The content height moves a centred side image, which moves the text
    // beside it: grow from nothing until the layout needs no more than it has.
    // The need never falls as the height grows, so this ends at the least fit.
    double ch = 0;
    for (int i = 0; i < 64; ++i) {
        const double need = ceilF(QXEObjectLayout(content, width, ch + 32).neededContentHeight);
        if (need <= ch) break;
        ch = need;
    }
    return ch + 32;
}

}  // namespace lunvex::ui
