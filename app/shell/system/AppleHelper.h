#pragma once
// System-service wrappers of the settings and donation screens. The desktop
// has no store: the rating request, the product sheet and purchases answer
// unavailable (NO, no product), and there is no haptic engine or alternate
// icon. The "review" use counter is still kept. Main thread.
#include <functional>
#include <set>
#include <string>

namespace lunvex::shell {

class AppleHelper {
public:
    AppleHelper() = delete;
    // Counts the calls in "review"; the fourth asks for a rating.
    static void review();
    static bool RequestAppleReview() { return false; }
    static bool HapticFeedback(int) { return false; }
    // complete(false): there is no store sheet to present.
    static void openAppStore(const std::string& itemIdentifier, const std::function<void(bool presented)>& complete);
    // No payment queue: the products never load.
    static void testForStore(const std::set<std::string>& products);
    static void endTestForStore() {}
    static void purchaseProduct(const std::string&) {}
    static void restoreProduct() {}
    static void setIconname(const std::string& name);
    static int reviewRequests();  // tests: how often a rating was asked for
};

}  // namespace lunvex::shell
