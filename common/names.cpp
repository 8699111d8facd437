#include "common/names.h"

#include <dirent.h>
#include <sys/stat.h>
#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "common/console.h"
#include "common/shown_name.h"

namespace zm::common {

namespace {

char fold(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::vector<std::string> split(std::string_view path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  // Running up to and including the size keeps empty parts: "/a/" gives "", "a" and "", which
  // joined with slashes give the same path again.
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
  // lstat does not follow links, so a link whose target is missing still counts as an entry.
  return lstat(path.c_str(), &st) == 0;
}

// The entries of the directory reached by prefix ("" for the current directory, otherwise
// ending in a slash) that equal component ignoring case, in byte order.
std::vector<std::string> entries_matching(const std::string& prefix, const std::string& component) {
  std::vector<std::string> matches;
  DIR* d = opendir(prefix.empty() ? "." : prefix.c_str());
  if (d == nullptr) return matches;
  while (dirent* e = readdir(d)) {
    if (equal_ignoring_case(e->d_name, component)) matches.emplace_back(e->d_name);
  }
  closedir(d);
  std::sort(matches.begin(), matches.end());
  return matches;
}

struct choice {
  std::string entry;
  std::vector<std::string> twins;  // the other entries equal to it ignoring case
};

// The entry that component means in the directory reached by prefix, or component itself.
choice choose_component(const std::string& prefix, const std::string& component,
                        std::string_view typed) {
  if (component.empty() || component == "." || component == "..") return {component, {}};
  std::vector<std::string> matches = entries_matching(prefix, component);
  auto pick = [&](const std::string& entry) {
    choice c{entry, {}};
    for (std::string& m : matches)
      if (m != entry) c.twins.push_back(std::move(m));
    return c;
  };
  const std::string as_typed(typed);
  if (!typed.empty() && equal_ignoring_case(as_typed, component) && exists(prefix + as_typed))
    return pick(as_typed);
  if (exists(prefix + component)) return pick(component);
  if (matches.empty()) return {component, {}};
  if (!typed.empty()) {
    // The user's own spelling, perhaps followed by an extension that the program appended.
    for (const std::string& m : matches) {
      if (m.compare(0, typed.size(), typed) == 0) return pick(std::string(m));
    }
  }
  return pick(std::string(matches.front()));
}

// "PATH: also TWIN here, which differs only in case; reading PATH", once a run for each path
// and use.
void warn_about_twins(const std::string& path, const std::vector<std::string>& twins,
                      name_use use) {
  static std::set<std::pair<std::string, name_use>> warned;
  if (!warned.insert({path, use}).second) return;
  std::string also;
  for (std::size_t t = 0; t < twins.size(); ++t)
    also += (t == 0 ? "" : t + 1 == twins.size() ? " and " : ", ") + shown_name(twins[t]);
  const char* verb = use == name_use::reading ? "reading " : "writing ";
  console_warning(shown_name(path) + ": also " + also + " here, which " +
                  (twins.size() == 1 ? "differs" : "differ") + " only in case; " + verb +
                  shown_name(path));
}

std::string resolve(const std::string& name, std::string_view typed, const name_use* warn) {
  if (name.empty()) return name;
  std::vector<std::string> parts = split(name);
  std::vector<std::string> typed_parts = split(typed);
  bool use_typed = !typed.empty() && typed_parts.size() == parts.size();
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += '/';
    std::string_view hint = use_typed ? std::string_view(typed_parts[i]) : std::string_view();
    choice c = choose_component(out, parts[i], hint);
    out += c.entry;
    if (warn != nullptr && !c.twins.empty()) warn_about_twins(out, c.twins, *warn);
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
  return resolve(name, typed, nullptr);
}

std::string resolve_naming_twins(const std::string& name, std::string_view typed, name_use use) {
  return resolve(name, typed, &use);
}

}  // namespace zm::common
