#include "graphics/TextMeasurer.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <mutex>

#include "foundation/attributed/TextAttributes.h"

namespace pf::graphics {

namespace text_measurer_detail {

PangoFontDescription* describe(const Font& font) {
    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(d, font.family().c_str());
    pango_font_description_set_absolute_size(d, font.pointSize() * PANGO_SCALE);
    pango_font_description_set_weight(d, static_cast<PangoWeight>(static_cast<int>(font.weight())));
    pango_font_description_set_style(d, font.italic() ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    return d;
}

// One cairo context per thread for measuring: Pango layouts need a context.
PangoContext* measuringContext() {
    thread_local PangoContext* context = [] {
        PangoFontMap* map = pango_cairo_font_map_get_default();
        return pango_font_map_create_context(map);
    }();
    return context;
}

void applyAttributes(PangoAttrList* list, const AttributedString& text) {
    const std::string& s = text.string();
    for (const auto& run : text.runs()) {
        // Plain variables: clang 14 cannot capture structured bindings in a lambda.
        const auto bytes = pf::text::bytesFromRange(s, run.range);
        const auto start = bytes.first;
        const auto length = bytes.second;
        auto add = [&](PangoAttribute* a) {
            a->start_index = guint(start);
            a->end_index = guint(start + length);
            pango_attr_list_insert(list, a);
        };
        const Value& fontValue = run.attributes.get(kFontAttributeName);
        if (auto font = fontValue.asObjectOf<pf::Font>()) {
            PangoFontDescription* d = describe(Font::fromAttribute(*font));
            add(pango_attr_font_desc_new(d));
            pango_font_description_free(d);
        }
        const Value& colorValue = run.attributes.get(kForegroundColorAttributeName);
        if (auto color = colorValue.asObjectOf<pf::Color>()) {
            add(pango_attr_foreground_new(guint16(color->red * 65535), guint16(color->green * 65535),
                                          guint16(color->blue * 65535)));
            if (color->alpha < 1.0) add(pango_attr_foreground_alpha_new(guint16(color->alpha * 65535)));
        }
        if (run.attributes.get(kUnderlineStyleAttributeName).isNumber() &&
            run.attributes.get(kUnderlineStyleAttributeName).integerValue() != 0) {
            add(pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
        }
    }
}

}  // namespace text_measurer_detail

TextMeasurer::TextMeasurer(const AttributedString& text, double width, Font font) : utf8_(text.string()) {
    namespace d = text_measurer_detail;
    layout_ = pango_layout_new(d::measuringContext());
    PangoFontDescription* desc = d::describe(font);
    pango_layout_set_font_description(layout_, desc);
    pango_font_description_free(desc);
    pango_layout_set_text(layout_, utf8_.c_str(), int(utf8_.size()));
    PangoAttrList* attrs = pango_attr_list_new();
    d::applyAttributes(attrs, text);
    pango_layout_set_attributes(layout_, attrs);
    pango_attr_list_unref(attrs);
    // Pango widths are ints in Pango units: a width beyond that range (such
    // as FLT_MAX for "no limit") cannot be converted and means unbounded.
    if (width > 0 && width * PANGO_SCALE < double(G_MAXINT)) {
        pango_layout_set_width(layout_, int(width * PANGO_SCALE));
        pango_layout_set_wrap(layout_, PANGO_WRAP_WORD_CHAR);
    }
}

TextMeasurer::~TextMeasurer() {
    if (layout_) g_object_unref(layout_);
}

Size TextMeasurer::size() const {
    PangoRectangle logical;
    pango_layout_get_extents(layout_, nullptr, &logical);
    return {double(logical.width) / PANGO_SCALE, double(logical.height) / PANGO_SCALE};
}

int TextMeasurer::lineCount() const { return pango_layout_get_line_count(layout_); }

std::vector<TextLine> TextMeasurer::lines() const {
    std::vector<TextLine> out;
    PangoLayoutIter* it = pango_layout_get_iter(layout_);
    do {
        PangoLayoutLine* line = pango_layout_iter_get_line_readonly(it);
        PangoRectangle r;
        pango_layout_iter_get_line_extents(it, nullptr, &r);
        TextLine t;
        t.range = pf::text::rangeFromBytes(utf8_, std::size_t(line->start_index), std::size_t(line->length));
        t.frame = makeRect(double(r.x) / PANGO_SCALE, double(r.y) / PANGO_SCALE, double(r.width) / PANGO_SCALE,
                           double(r.height) / PANGO_SCALE);
        out.push_back(t);
    } while (pango_layout_iter_next_line(it));
    pango_layout_iter_free(it);
    return out;
}

std::int64_t TextMeasurer::indexAtPoint(Point point) const {
    int index = 0, trailing = 0;
    pango_layout_xy_to_index(layout_, int(point.x * PANGO_SCALE), int(point.y * PANGO_SCALE), &index, &trailing);
    std::size_t byte = std::min<std::size_t>(std::size_t(index), utf8_.size());
    // trailing counts characters past the one hit: step over them.
    const char* p = utf8_.c_str() + byte;
    for (int i = 0; i < trailing && *p; ++i) p = g_utf8_next_char(p);
    return pf::text::utf16Offset(utf8_, std::size_t(p - utf8_.c_str()));
}

Point TextMeasurer::pointForIndex(std::int64_t index) const {
    index = std::clamp<std::int64_t>(index, 0, pf::text::length(utf8_));
    std::size_t byte = pf::text::byteOffset(utf8_, index);
    PangoRectangle r;
    pango_layout_index_to_pos(layout_, int(byte), &r);
    return {double(r.x) / PANGO_SCALE, double(r.y) / PANGO_SCALE};
}

std::string TextMeasurer::resolvedFamily() const {
    PangoLayoutLine* line = pango_layout_get_line_readonly(layout_, 0);
    if (!line || !line->runs) return {};
    auto* run = static_cast<PangoGlyphItem*>(line->runs->data);
    PangoFontDescription* d = pango_font_describe(run->item->analysis.font);
    std::string family = pango_font_description_get_family(d) ? pango_font_description_get_family(d) : "";
    pango_font_description_free(d);
    return family;
}

void TextMeasurer::draw(cairo_t* cr, Point origin) const {
    cairo_save(cr);
    cairo_move_to(cr, origin.x, origin.y);
    pango_cairo_update_context(cr, pango_layout_get_context(layout_));
    pango_layout_context_changed(layout_);
    pango_cairo_show_layout(cr, layout_);
    cairo_restore(cr);
}

void TextMeasurer::installAsAttributedStringMeasurer() {
    static std::once_flag once;
    std::call_once(once, [] {
        AttributedString::setMeasurer([](const AttributedString& text, Size constraint, Range* fitRange) {
            TextMeasurer m(text, constraint.width, Font::systemFont(13));
            Size s = m.size();
            if (fitRange) {
                // The characters whose lines start inside the height.
                std::int64_t end = 0;
                for (const auto& line : m.lines()) {
                    if (constraint.height > 0 && line.frame.origin.y + line.frame.size.height > constraint.height)
                        break;
                    end = line.range.location + line.range.length;
                }
                *fitRange = Range{0, end};
            }
            if (constraint.height > 0) s.height = std::min(s.height, constraint.height);
            return s;
        });
    });
}

}  // namespace pf::graphics
