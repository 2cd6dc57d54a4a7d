#pragma once
// DUZCenter: the few services of the plug-in centre that requests read: the
// signature setting, the device kind, the simulation history and the upload
// folder with the files the user picked in this session.
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "foundation/error/Error.h"

namespace lunvex {

inline constexpr const char* kDUZUploadErrorDomain = "DUZRequestUploadDomain";

class DUZCenter {
public:
    static DUZCenter& shared();

    // The "signature" request variable: the setting "DUZCenterSignature", default "Zaraza Lunvex".
    std::string signatureValue() const;
    // This is a desktop program: never a tablet.
    bool isiPad() const { return false; }

    // Name-space ids whose page was simulated once already.
    bool didSimulate(const std::string& pid) const;
    void addSimulated(const std::string& pid);

    // Rules may upload only files below this folder (Library/uploads) or files the user picked.
    std::string uploadFolder() const;
    void addPickedUploadFile(const std::string& path);
    // The canonical path of an upload entry, or an error naming the path.
    std::optional<std::string> checkedUploadPath(const std::string& path, pf::ErrorOut error) const;

private:
    mutable std::mutex mutex_;
    std::set<std::string> simulated_;
    std::set<std::string> picked_;
};

}  // namespace lunvex
