#pragma once
// pf::path: the path arithmetic of the platform's string type, on UTF-8
// strings ("/" separators, trailing slashes ignored).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pf::path {

// base + "/" + component, without doubled or trailing slashes; an empty
// component gives base itself (without a trailing slash).
std::string appendComponent(std::string_view base, std::string_view component);
// The components; a leading "/" is the first component ("/a/b" → "/", "a", "b").
std::vector<std::string> components(std::string_view path);
// Components joined back ("/", "a" → "/a").
std::string fromComponents(const std::vector<std::string>& components);
std::string lastComponent(std::string_view path);
std::string deletingLastComponent(std::string_view path);
// The text after the last "." of the last component ("" when none, also for ".x").
std::string extension(std::string_view path);
std::string deletingExtension(std::string_view path);
// path + "." + ext (path unchanged for an empty ext).
std::string appendingExtension(std::string_view path, std::string_view ext);
bool isAbsolute(std::string_view path);
// "~" and "~/…" expanded to the home folder.
std::string expandTilde(std::string_view path);
// "." and ".." resolved lexically, doubled and trailing slashes removed.
std::string normalize(std::string_view path);
// Whether path lies inside folder (or is folder itself), lexically.
bool isInside(std::string_view path, std::string_view folder);
// folder joined with an outside name, or nothing when the result would leave
// the folder (".." tricks) or, for a non-empty name, would be the folder itself.
std::optional<std::string> joinInside(std::string_view folder, std::string_view name);

}  // namespace pf::path
