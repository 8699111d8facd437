#include "common/names.h"

#include <dirent.h>
#include <sys/stat.h>
#include <algorithm>
#include <vector>

namespace zm::common {

namespace {

char fold(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::vector<std::string> split(std::string_view path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t slash = path.find('/', start);
    if (slash == std::string_view::npos) slash = path.size();
    parts.emplace_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  return parts;
}

bool exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// The entry that component means in the directory reached by prefix ("" for the current
// directory, otherwise ending in a slash), or component itself.
std::string match_component(const std::string& prefix, const std::string& component,
                            std::string_view typed) {
  if (component.empty() || component == "." || component == ".." || exists(prefix + component))
    return component;
  std::string dir = prefix.empty() ? std::string(".") : prefix;
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return component;
  std::vector<std::string> matches;
  while (dirent* e = readdir(d)) {
    if (equal_ignoring_case(e->d_name, component)) matches.emplace_back(e->d_name);
  }
  closedir(d);
  if (matches.empty()) return component;
  std::sort(matches.begin(), matches.end());
  if (!typed.empty()) {
    // The user's own spelling: the typed component, perhaps followed by an extension that the
    // program appended.
    for (const std::string& m : matches) {
      if (m.compare(0, typed.size(), typed) == 0) return m;
    }
  }
  return matches.front();
}

std::string resolve(const std::string& name, std::string_view typed) {
  std::vector<std::string> parts = split(name);
  std::vector<std::string> typed_parts = split(typed);
  bool use_typed = !typed.empty() && typed_parts.size() == parts.size();
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += '/';
    std::string_view hint = use_typed ? std::string_view(typed_parts[i]) : std::string_view();
    out += match_component(out, parts[i], hint);
  }
  return out;
}

}  // namespace

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

std::string resolve_for_reading(const std::string& name, std::string_view typed) {
  if (name.empty()) return name;
  return resolve(name, typed);
}

}  // namespace zm::common
