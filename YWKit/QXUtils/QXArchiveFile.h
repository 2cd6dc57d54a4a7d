#pragma once
// File helpers shared by the archiving operations of the containers and
// the collection extensions.
#include <optional>
#include <string>

#include "foundation/archive/Coder.h"
#include "foundation/value/Data.h"

namespace yw {

// Writes the bytes through a temporary file beside the target, then renames
// it over the target; false when there is nothing to write or a step fails.
bool QXWriteFileAtomically(const std::string& path, const pf::Data& data);
// The file's bytes, or nullopt when it cannot be read.
std::optional<pf::Data> QXReadFile(const std::string& path);

// The path of an archive file in a folder: "%@/%@" or, with a subfolder,
// "%@/%@/%@" (the subfolder is created when missing, failures ignored).
// Nullopt for an empty name or folder.
std::optional<std::string> QXArchivePath(const std::string& folder, const std::string& name,
                                         const std::optional<std::string>& subFolder);

// The allowed classes of nested archives: plain values plus what the
// decoding coder allows.
pf::ClassSet QXNestedArchiveClasses(const pf::Coder& coder);
// Plain values plus the given classes.
pf::ClassSet QXArchiveClasses(const pf::ClassSet& extra);

}  // namespace yw
