// What the module file takes from the platform, for the ELF and PE tests: the names of
// mathematical functions (which it must take from nowhere but the math library it
// carries), a table of the imports it may have with the reason for each, and the link
// map's account of which file defined each function that the link resolved.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace qvntest {

// The functions of <math.h> and the C libraries' own math (glibc's, msvcrt's), each in
// its double, float and long double form. A name is one of them also with leading
// underscores (msvcrt's _hypot, glibc's __isnan) or glibc's old _finite suffix.
inline bool is_math_function(std::string_view name) {
  static const std::set<std::string, std::less<>> names = [] {
    const char* const bases[] = {
        "acos", "asin", "atan", "atan2", "cos", "sin", "tan", "sincos", "acosh", "asinh", "atanh", "cosh",
        "sinh", "tanh", "exp", "exp2", "exp10", "pow10", "expm1", "frexp", "ilogb", "ldexp", "log", "log10",
        "log1p", "log2", "logb", "modf", "scalb", "scalbn", "scalbln", "significand", "cbrt", "fabs", "hypot",
        "pow", "sqrt", "erf", "erfc", "lgamma", "lgamma_r", "gamma", "tgamma", "j0", "j1", "jn", "y0", "y1",
        "yn", "ceil", "floor", "nearbyint", "rint", "lrint", "llrint", "round", "lround", "llround", "trunc",
        "fmod", "remainder", "drem", "remquo", "copysign", "chgsign", "nan", "nextafter", "nexttoward", "fdim",
        "fmax", "fmin", "fma", "finite", "isinf", "isnan", "fpclass", "fpclassify", "signbit", "cabs"};
    std::set<std::string, std::less<>> all;
    for (const char* base : bases)
      for (const char* suffix : {"", "f", "l"}) all.insert(std::string(base) + suffix);
    return all;
  }();
  while (name.starts_with('_')) name.remove_prefix(1);
  if (name.ends_with("_finite")) name.remove_suffix(std::string_view("_finite").size());
  return names.contains(name);
}

// One row of the imports a module file may have: the library, why the module needs
// these functions from it, and the functions ("*" for any function of a library that
// has no arithmetic).
struct ImportRow {
  const char* library;
  const char* reason;
  const char* functions;  // blank-separated
};

struct Import {
  std::string library, function;
};

// Checks every import against the table and the math names, and prints which
// functions the module takes from where and why.
inline void expect_tabled_imports(const std::vector<Import>& imports, const std::vector<ImportRow>& table) {
  std::map<const ImportRow*, std::set<std::string>> used;
  for (const Import& import : imports) {
    EXPECT_FALSE(is_math_function(import.function))
        << import.library << " gives the module the math function " << import.function;
    const ImportRow* row = nullptr;
    for (const ImportRow& candidate : table) {
      if (import.library != candidate.library) continue;
      std::istringstream words(candidate.functions);
      for (std::string word; !row && words >> word;)
        if (word == "*" || word == import.function) row = &candidate;
      if (row) break;
    }
    if (row)
      used[row].insert(import.function);
    else
      ADD_FAILURE() << import.function << " from " << (import.library.empty() ? "no library" : import.library)
                    << " is not in the table of the module's imports";
  }
  for (const auto& [row, functions] : used) {
    std::cout << (*row->library ? row->library : "(no library)") << ", " << row->reason << ":";
    for (const std::string& function : functions) std::cout << " " << function;
    std::cout << "\n";
  }
}

// The cross-reference table of a GNU ld map (-Wl,-Map,--cref): each symbol (with its
// version where a shared library gives one) with the file that defined it and the
// files that referred to it.
struct LinkedSymbol {
  std::string definer;
  std::vector<std::string> referrers;
};

inline std::map<std::string, LinkedSymbol> link_map_symbols(const char* path) {
  std::ifstream in(path);
  std::map<std::string, LinkedSymbol> symbols;
  std::string line;
  while (std::getline(in, line) && line != "Cross Reference Table") {
  }
  LinkedSymbol* current = nullptr;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string first, second;
    words >> first >> second;
    if (first.empty() || first == "Symbol") continue;
    if (line[0] != ' ') {
      current = &symbols[first];
      current->definer = second;
    } else if (current) {
      current->referrers.push_back(first);
    }
  }
  return symbols;
}

// Every math function that some file of the link referred to was defined by the math
// library that the module carries (or, where given, by the sanitizer runtime that
// intercepts it).
// (The shared libraries that the link read refer to each other's symbols too; those
// references are not the module's.)
inline bool is_shared_library(const std::string& path) {
  const size_t at = path.rfind(".so");
  return at != std::string::npos && path.find_first_not_of("0123456789.", at + 3) == std::string::npos;
}

inline void expect_math_from(const char* map_path, std::string_view math_archive,
                             const char* intercepting_runtime = nullptr) {
  const std::map<std::string, LinkedSymbol> symbols = link_map_symbols(map_path);
  ASSERT_GT(symbols.size(), 1000u) << map_path;
  size_t math = 0;
  for (const auto& [name, symbol] : symbols) {
    if (!is_math_function(name.substr(0, name.find('@')))) continue;
    for (const std::string& referrer : symbol.referrers) {
      if (is_shared_library(referrer)) continue;
      ++math;
      if (intercepting_runtime && symbol.definer.find(intercepting_runtime) != std::string::npos) break;
      EXPECT_NE(symbol.definer.find(math_archive), std::string::npos)
          << name << " (for " << referrer << ") comes from " << symbol.definer;
      break;
    }
  }
  EXPECT_GT(math, 10u) << "PROJ's math functions are missing from " << map_path;
}

}  // namespace qvntest
