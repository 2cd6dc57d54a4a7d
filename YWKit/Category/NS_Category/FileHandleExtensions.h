#pragma once
// Uniquely named new files from a template such as "report-XXXXXX.txt": the
// run of "X" before the extension is replaced so the name is new, and the file
// is created exclusively. The created path goes to finalPath only on success.
#include <string>

#include "foundation/files/FileHandle.h"
#include "foundation/files/FileManager.h"

namespace yw {

pf::FileHandlePtr qxe_fileHandleWithUniqueNameBasedOn(const std::string& templ, std::string* finalPath);
// The template is joined to the folder and must stay inside it.
pf::FileHandlePtr qxe_fileHandleWithUniqueNameBasedOn(const std::string& templ, const std::string& directory,
                                                      std::string* finalPath);
pf::FileHandlePtr qxe_fileHandleWithUniqueNameBasedOn(const std::string& templ, pf::SearchPathDirectory directory,
                                                      unsigned domainMask, std::string* finalPath);
pf::FileHandlePtr qxe_fileHandleForTemporaryFileBasedOn(const std::string& templ, std::string* finalPath);

}  // namespace yw
