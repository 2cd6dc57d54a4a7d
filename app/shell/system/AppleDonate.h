#pragma once
// The optional donation. Without a store no product ever loads: the
// donation row's value is empty (or "Sponsored" once the mark is set), and a
// purchase or restore without a loaded product does nothing. The sponsored
// mark is "uuid" plus "paied" (SHA-256 of the uuid and the application id)
// in the standard user defaults. Main thread.
#include <string>

namespace lunvex::shell {

inline constexpr const char* kDonateProductIdentifier = "rsslunvexdonate1";

class AppleDonate {
public:
    AppleDonate() = delete;
    static void applicationPreload(const std::string& productIdentifier);
    static void applicationEnd();
    static std::string DonateValue();
    // Purchase and restore: nothing without a loaded product.
    static bool purchase();
    static void restore();
    static void paied();
    static bool isPaied();
    static bool isDonated() { return isPaied(); }
};

}  // namespace lunvex::shell
