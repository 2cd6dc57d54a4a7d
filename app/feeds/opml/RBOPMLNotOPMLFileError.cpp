#include "app/feeds/opml/RBOPMLNotOPMLFileError.h"

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"

namespace lunvex {

pf::Error RBOPMLNotOPMLFileError(const std::string& fileName) {
    std::string description = yw::localized("The file ‘%@’ can’t be parsed because it’s not an OPML file.");
    if (auto at = description.find("%@"); at != std::string::npos) description.replace(at, 2, fileName);
    std::string reason = yw::localized("The file is not an OPML file.");
    pf::Dictionary info{{pf::kLocalizedDescriptionKey, pf::Value(description)},
                        {"NSLocalizedFailureReason", pf::Value(reason)}};
    return pf::Error(kRBOPMLErrorDomain, kRBOPMLErrorNotOPML, std::move(info));
}

}  // namespace lunvex
