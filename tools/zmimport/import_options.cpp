#include "tools/zmimport/import_options.h"

#include <charconv>
#include <cmath>

#include "common/text.h"
#include "tools/output_names/output_names.h"

namespace {

bool whole_number(const std::string& text, long& value) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc{} && end == text.data() + text.size() && !text.empty();
}

bool real_number(const std::string& text, double& value) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc{} && end == text.data() + text.size() && !text.empty();
}

}  // namespace

import_parse parse_import_options(const std::vector<std::string>& args, import_options& options,
                                  std::string& problem) {
  if (args.empty() || (args.size() == 1 && args[0] == "--help")) return import_parse::usage;
  options = import_options{};
  bool only_names = false, fit_given = false, scale_given = false;
  auto refuse = [&](std::string text) {
    problem = std::move(text);
    return import_parse::refused;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    bool option = !only_names && a.size() > 1 && a[0] == '-';
    if (!option) {
      if (!options.input_name.empty()) return refuse("Only one model can be imported at a time.");
      options.input_name = a;
      continue;
    }
    if (a == "--") {
      only_names = true;
      continue;
    }
    if (a == "--keep-origin") {
      options.scale.centre = false;
      continue;
    }
    if (a != "--fit" && a != "--scale" && a != "--faces" && a != "-o")
      return refuse("Unknown option " + a + ".");
    if (i + 1 == args.size()) return refuse(a + " needs a value.");
    const std::string& value = args[++i];
    long n = 0;
    double s = 0;
    if (a == "-o") {
      options.output_typed = value;
    } else if (a == "--fit") {
      if (!whole_number(value, n) || n < 0 || n > 32767)
        return refuse("--fit takes a whole number from 0 to 32767.");
      fit_given = true;
      options.scale.fit = true;
      options.scale.fit_to = static_cast<int>(n);
    } else if (a == "--scale") {
      if (!real_number(value, s) || !std::isfinite(s) || s <= 0)
        return refuse("--scale takes a number above 0.");
      scale_given = true;
      options.scale.fit = false;
      options.scale.factor = s;
    } else {
      if (!whole_number(value, n) || n < 1 || n > static_cast<long>(MAX_FACES))
        return refuse("--faces takes a whole number from 1 to 32767.");
      options.max_faces = static_cast<std::size_t>(n);
    }
  }
  if (fit_given && scale_given) return refuse("Give --fit or --scale, not both.");
  if (options.input_name.empty()) return refuse("No model given.");
  if (options.output_typed.empty()) {
    // Like the converters' derived names: upper case, beside the input.
    options.output_typed = output_with_extension(options.input_name, ".ZM");
    options.output_name = upper_string(options.output_typed);
  } else {
    options.output_name = options.output_typed;
  }
  return import_parse::run;
}
