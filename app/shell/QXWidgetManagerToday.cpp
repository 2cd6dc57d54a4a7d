// The records the Today widget reads from the group defaults.
#include "YWKit/Category/NS_Category/NSObjectExtensions.h"
#include "YWKit/Category/NS_Category/NSString+QXDigest.h"
#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "YWKit/UI/Category/UIImage+EX.h"
#include "app/feeds/model/QXEModel.h"
#include "app/feeds/newsdb/RBMgStyles.h"
#include "app/group/QXGroupData.h"
#include "app/shell/QXWidgetManager.h"
#include "app/sources/manager/RBBaseSource.h"
#include "app/sources/manager/RBSourceManager.h"
#include "app/ui/common/foundation/DataImage.h"

namespace lunvex::shell {

namespace {

struct FixedTop {
    const char* title;
    const char* imageName;
    const char* value;
};
constexpr FixedTop kFixedTops[] = {
    {"Add Feed", "add_po_ADD_w", "i_1"},
    {"New Interest Folder", "add_po_Group_w", "i_2"},
    {"New Filter Set", "add_po_Filter_w", "i_3"},
};

// Rows stored within this many seconds count as fresh.
constexpr double kRowsStale = 43200;
constexpr double kRowsRecent = 300;

// An image as the widget stores it: base64 text, scaled to fit 50 × 50
// points when wider than widerThan points.
std::optional<std::string> widgetImageText(std::optional<pf::graphics::Image> image, double widerThan) {
    if (!image || image->pixelWidth() <= 0) return std::nullopt;
    if (image->size().width > widerThan)
        if (auto fit = yw::resizedImageWithContentMode(*image, yw::UIViewContentMode::ScaleAspectFit, pf::Size{50, 50},
                                                       yw::CGInterpolationQuality::Default))
            image = std::move(fit);
    return W_e64StringFromImage(*image);
}

std::optional<pf::graphics::Image> sourceHeaderImage(const RBRssPtr& source) {
    auto* head = dynamic_cast<const RBBaseHeadImageSource*>(source.get());
    return head ? head->headerImage() : std::nullopt;
}

}  // namespace

std::optional<pf::graphics::Image> QXWidgetManager::namedImage(const std::string& name) const {
    return env_.namedImage ? env_.namedImage(name) : std::nullopt;
}

std::string QXWidgetManager::listHash(const pf::Array& list) {
    return yw::MD5String(yw::GQXJSONString(pf::Value(list)).value_or(""));
}

void QXWidgetManager::appLuanchedTodayWidgetHanle() {
    updateTodayWidgetTopsDataSource();
    const pf::Value stamp = groupTodayData().todayRowsUpdateDate();
    const bool stored = stamp.isNumber();
    const double age = stored ? env_.now() - stamp.doubleValue() : 0;
    bool refresh = !stored;
    if (age > kRowsStale) refresh = true;
    else if (age > kRowsRecent) refresh = !stored || groupTodayData().getTodayWidgetRowsCount() < 3;
    if (!refresh) return;
    std::weak_ptr<QXWidgetManager> weak = weak_from_this();
    env_.utilityAfter(3.0, [weak] {
        if (auto self = weak.lock()) self->updateTodayWidgetDataSource(0);
    });
}

void QXWidgetManager::updateTodayWidgetTopsDataSource() {
    pf::Array list;
    if (auto mg = sources()) {
        for (const auto& id : env_.todayWidgetTopsIdInfos()) {
            auto source = mg->getSourceItemFromRSSId(id);
            if (!source) continue;
            pf::Dictionary top{{"title", pf::Value(source->title())},
                               {"imageName", pf::Value(source->headerImageDefault())},
                               {"action", pf::Value("open")},
                               {"value", pf::Value(id)}};
            // The source's own image goes in as it is; the named one is scaled.
            std::optional<std::string> image;
            if (auto own = sourceHeaderImage(source)) image = W_e64StringFromImage(*own);
            else image = widgetImageText(namedImage(source->headerImageDefault()), 100);
            if (image) top.set("iskdata", pf::Value(*image));
            list.push_back(pf::Value(std::move(top)));
        }
    }
    for (const auto& fixed : kFixedTops) {
        pf::Dictionary top{{"title", pf::Value(yw::localized(fixed.title))},
                           {"imageName", pf::Value(fixed.imageName)},
                           {"action", pf::Value("add")},
                           {"value", pf::Value(fixed.value)}};
        if (auto image = widgetImageText(namedImage(fixed.imageName), 100)) top.set("iskdata", pf::Value(*image));
        list.push_back(pf::Value(std::move(top)));
    }
    const auto hash = listHash(list);
    groupTodayData().updateToTodayWidgetTops(pf::Dictionary{{"list", pf::Value(std::move(list))}, {"hash", pf::Value(hash)}});
}

void QXWidgetManager::updateTodayWidgetDataSource(std::int64_t mode) {
    auto mg = sources();
    if (!mg) return;
    if (mode == 1) {
        auto styles = mg->styles();
        auto popped = styles ? styles->popDefault() : std::vector<QXEModelPtr>{};
        const auto n = static_cast<std::int64_t>(popped.size());
        if (n > 0) {
            const auto c = static_cast<std::int64_t>(groupTodayData().getTodayWidgetRowsCount());
            if (n > 3 || c == 0 || c > 3) {
                updateTodayWidgetRowsSource(popped);
            } else {
                groupTodayData().addToTodayWidgetRows(_todayWidgetRowsSource(popped),
                                                      [](const pf::Array& all) { return pf::Value(listHash(all)); });
                updateTodayWidgetMore(n + c);
            }
            return;
        }
    }
    updateTodayWidgetRowsSource(mg->todayWidgetRowsInfo());
}

pf::Array QXWidgetManager::_todayWidgetRowsSource(const std::vector<std::shared_ptr<QXEModel>>& models) {
    pf::Array rows;
    auto mg = sources();
    for (const auto& model : models) {
        if (!model) continue;
        pf::Dictionary row;
        auto source = mg ? mg->getSourceItemFromRSSModel(model) : nullptr;
        if (source && !source->dbIdString().empty()) {
            row.set("title", pf::Value(source->title()));
            row.set("imageName", pf::Value(source->headerImageDefault()));
            if (auto url = source->headerImageUrl()) row.set("imageUrl", pf::Value(*url));
            auto image = sourceHeaderImage(source);
            if (!image) image = namedImage(source->headerImageDefault());
            if (auto text = widgetImageText(image, 50)) row.set("iskdata", pf::Value(*text));
        }
        row.set("action", pf::Value("see"));
        const auto& db = model->cacheDBObject();
        if (db && db->dbNid()) row.set("value", pf::Value(std::to_string(*db->dbNid())));
        if (auto title = model->showTitle()) row.set("d_title", pf::Value(*title));
        if (auto image = model->imageURL()) row.set("d_imageUrl", pf::Value(image->absoluteString()));
        rows.push_back(pf::Value(std::move(row)));
    }
    return rows;
}

void QXWidgetManager::updateTodayWidgetRowsSource(const std::vector<std::shared_ptr<QXEModel>>& models) {
    auto rows = _todayWidgetRowsSource(models);
    const auto count = static_cast<std::int64_t>(rows.size());
    const auto hash = listHash(rows);
    groupTodayData().updateToTodayWidgetRows(
        pf::Dictionary{{"list", pf::Value(std::move(rows))},
                       {"hash", pf::Value(hash)},
                       {"title", pf::Value(yw::localized(count > 0 ? "Recently updated" : "No recent updates"))}});
    updateTodayWidgetMore(count);
}

void QXWidgetManager::updateTodayWidgetMore(std::int64_t count) {
    groupTodayData().updateToTodayWidgetMore(pf::Dictionary{{"more", pf::Value(count > 3 ? 1 : 0)},
                                                            {"action", pf::Value("luanch")},
                                                            {"value", pf::Value("home")},
                                                            {"title", pf::Value(yw::localized("更多"))}});
}

}  // namespace lunvex::shell
