#include "app/shell/system/AppleDonate.h"

#include <glib.h>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/shell/system/AppleHelper.h"
#include "foundation/defaults/UserDefaults.h"

namespace lunvex::shell {

void AppleDonate::applicationPreload(const std::string& productIdentifier) {
    if (productIdentifier.empty()) return;
    AppleHelper::testForStore({productIdentifier});
}

void AppleDonate::applicationEnd() { AppleHelper::endTestForStore(); }

std::string AppleDonate::DonateValue() {
    if (isPaied()) return yw::localized("Sponsored");
    return std::string();  // no product price without a store
}

bool AppleDonate::purchase() { return false; }

void AppleDonate::restore() { AppleHelper::restoreProduct(); }

void AppleDonate::paied() {
    auto defaults = pf::UserDefaults::standard();
    auto existing = defaults->stringForKey("paied");
    if (existing && !existing->empty()) return;
    gchar* uuid = g_uuid_string_random();
    const std::string id = uuid;
    g_free(uuid);
    defaults->setObject(pf::Value(id), "uuid");
    const std::string text = id + "app.lunvex";
    gchar* digest = g_compute_checksum_for_string(G_CHECKSUM_SHA256, text.c_str(), gssize(text.size()));
    defaults->setObject(pf::Value(std::string(digest)), "paied");
    g_free(digest);
    defaults->synchronize();
}

bool AppleDonate::isPaied() {
    auto v = pf::UserDefaults::standard()->stringForKey("paied");
    return v && !v->empty();
}

}  // namespace lunvex::shell
