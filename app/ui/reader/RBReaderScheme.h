#pragma once
// RBReaderScheme: the "readerlunvex" scheme the article pages load their
// scripts and styles from. "readerlunvex://app/js/<file>" and ".../css/<file>"
// come from the plain files of "reader/" in the main bundle; ".../lib/<name>"
// are the page libraries (highlight.js, marked, MathJax 2.7, DOMPurify),
// from "reader/lib" when the build copied them there, else from the
// system's packaged copies; ".../fonts/<file>" the reader fonts of the fonts
// folder, by plain file name. Nothing else answers. Main thread.
#include <optional>
#include <string>

#include "foundation/value/Data.h"

namespace lunvex::reader {

class RBReaderScheme {
public:
    RBReaderScheme() = delete;
    // Registers the scheme with the shared web context (once).
    static void registerScheme();
    // The bytes and type an address answers with, or nothing.
    static std::optional<std::pair<pf::Data, std::string>> resourceFor(const std::string& uri);
};

}  // namespace lunvex::reader
