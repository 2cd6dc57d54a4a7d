#include "app/group/FCSite.h"

#include "foundation/crypto/Digest.h"

namespace lunvex::group {

std::string FCSiteUUIDForURL(const std::string& url) {
    return pf::hexString(pf::digest(pf::DigestAlgorithm::MD5, std::string_view(url)));
}

std::shared_ptr<FCSite> FCSite::make() {
    return std::static_pointer_cast<FCSite>(detached(*MRCDModel::groupStoreModel()->entity(kFCSiteEntity)));
}

std::shared_ptr<ECSiteAppHandle> ECSiteAppHandle::make() {
    return std::static_pointer_cast<ECSiteAppHandle>(
        detached(*MRCDModel::groupStoreModel()->entity(kECSiteAppHandleEntity)));
}

}  // namespace lunvex::group
