#pragma once
// QXAESObject: the chained data cipher of QXC2Cipher.h for data and files,
// always with the kit's file key. Targets are opened for appending: what a
// target held before stays in front of the new output.
#include <optional>
#include <string>

#include "foundation/value/Data.h"

namespace yw {

class QXAESObject {
public:
    // nullopt for empty data.
    static std::optional<pf::Data> AESEncodeData(const pf::Data& data);
    static std::optional<pf::Data> AESDecodeData(const pf::Data& data);
    // The file's contents; nullopt for an empty path, an unreadable file or an empty result.
    static std::optional<pf::Data> AESEncodeDataFrom(const std::string& path);
    static std::optional<pf::Data> AESDecodeDataFrom(const std::string& path);
    // Each segment is appended to the file as soon as it is made.
    static bool AESEncodeData(const pf::Data& data, const std::string& writeToFile);
    static bool AESDecodeData(const pf::Data& data, const std::string& writeToFile);
    // QX_AESEFile / QX_AESDFile; false for empty paths.
    static bool AESEncodeFile(const std::string& srcPath, const std::string& writeToAESFile);
    static bool AESDecodeAESFile(const std::string& srcPath, const std::string& writeToFile);
};

}  // namespace yw
