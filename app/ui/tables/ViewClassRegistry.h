#pragma once
// ViewClassRegistry: the cell, section-view and size-provider classes that the
// list models name by their class names. A model row says "VTableViewBaseCell"
// and the registry makes that cell and answers its class operations (default
// height, row height, section height). Names resolve when asked, so a class
// registered after a model was built is found. Registration and lookup are
// thread-safe; the factories run on the main thread.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "foundation/geometry/Geometry.h"
#include "foundation/value/Value.h"
#include "ui/CollectionView.h"
#include "ui/TableViewCell.h"

namespace lunvex::ui {

class VMTableRow;
class VMTableSection;

// The table view's automatic dimension: pf::ui takes a negative height as its default.
inline constexpr double kTableAutomaticDimension = -1;

struct CellClass {
    std::function<pf::ui::TableViewCellPtr(const std::string& reuseIdentifier)> make;
    // CellHeightFor:forWidth:withUseInfo: of the class.
    std::function<double(const VMTableRow& row, double width, const pf::Value& userInfo)> cellHeight;
};

struct SectionViewClass {
    std::function<pf::ui::ViewPtr(const std::string& reuseIdentifier)> make;
    // RunHeight:withMaxWidth: of the class, for a record (nullptr for none).
    std::function<double(const VMTableSection* record, double maxWidth)> runHeight;
    double defaultHeight = 0;
};

// Collection cells and supplementary views (headers, footers) by class name.
using CollectionCellClass = std::function<pf::ui::CollectionViewCellPtr(const std::string& reuseIdentifier)>;
using SupplementaryViewClass = std::function<pf::ui::ViewPtr(const std::string& reuseIdentifier)>;

// zcListItemCalculatedSizeByWidth:height:data:useInfo: of a size provider class.
using SizeProvider = std::function<pf::Size(double width, double height, const void* record, const pf::Value& useInfo)>;

class ViewClassRegistry {
public:
    static ViewClassRegistry& shared();

    void registerCell(const std::string& name, CellClass cellClass);
    void registerSectionView(const std::string& name, SectionViewClass viewClass);
    void registerSizeProvider(const std::string& name, SizeProvider provider);
    void registerCollectionCell(const std::string& name, CollectionCellClass cellClass);
    void registerSupplementaryView(const std::string& name, SupplementaryViewClass viewClass);

    std::optional<CellClass> cell(const std::string& name) const;
    std::optional<SectionViewClass> sectionView(const std::string& name) const;
    std::optional<SizeProvider> sizeProvider(const std::string& name) const;
    std::optional<CollectionCellClass> collectionCell(const std::string& name) const;
    std::optional<SupplementaryViewClass> supplementaryView(const std::string& name) const;

private:
    ViewClassRegistry();
    mutable std::mutex mutex_;
    std::map<std::string, CellClass> cells_;
    std::map<std::string, SectionViewClass> sectionViews_;
    std::map<std::string, SizeProvider> sizeProviders_;
    std::map<std::string, CollectionCellClass> collectionCells_;
    std::map<std::string, SupplementaryViewClass> supplementaryViews_;
};

}  // namespace lunvex::ui
