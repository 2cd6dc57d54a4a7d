#pragma once
// pf::folders: where the application keeps its files on Linux.
//
//   Library         $XDG_DATA_HOME/lunvex/Library
//   Documents       $XDG_DATA_HOME/lunvex/Documents
//   Caches          $XDG_CACHE_HOME/lunvex
//   tmp             a private 0700 folder under $XDG_RUNTIME_DIR or /tmp
//   group container $XDG_DATA_HOME/lunvex/group
//   configuration   $XDG_CONFIG_HOME/lunvex
//
// With LUNVEX_HOME=<dir> they are <dir>/Library, <dir>/Documents, <dir>/Caches,
// <dir>/tmp, <dir>/group and <dir>/config. Every call reads the environment
// anew. Only the temporary folder is created by these calls.
#include <string>

namespace pf::folders {

std::string homeDir();
std::string libraryDir();
std::string documentsDir();
std::string cachesDir();
std::string applicationSupportDir();  // Library/"Application Support"
std::string groupContainerDir();
std::string configDir();
// Created on demand with mode 0700; checked to be a real folder owned by us.
std::string tmpDir();

}  // namespace pf::folders
