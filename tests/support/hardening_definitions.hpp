// Definitions made from the module's own tables, so that every row is exercised
// without a list to keep up: each projection identifier bare and with each of its own
// keys given (on a datum whose shift needs heights), every ellipsoid, datum, unit and
// prime meridian. The fuzzers' seeds and the hardening tests share them.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "definitions/named_tables.hpp"
#include "definitions/projections/registry.hpp"
#include "definitions/projections/setup_work.hpp"

namespace qvntest {

// A plausible value for a key by its lookup letter; angles differ per key so that
// pairs of standard parallels are not degenerate.
inline std::string entry_for(const std::string& typed_key, int index) {
  const std::string key = "+" + typed_key.substr(1);
  switch (typed_key[0]) {
    case 'i': return key + "=" + std::to_string(index + 1);
    case 'r': return key + "=" + std::to_string(15 + 10 * index);
    case 'd': return key + "=" + std::to_string(index + 2) + ".5";
    case 's': return key + "=" + (typed_key == "ssweep" ? "x" : "merc");
    default: return key;  // booleans (and presence) as bare keys
  }
}

// A key written with a number placeholder ("rlat_%d") stands for the numbers 1 to
// kNumberedKeys.
inline std::vector<std::string> expand_key(const char* typed_key) {
  const char* mark = std::strstr(typed_key, "%d");
  if (mark == nullptr) return {typed_key};
  std::vector<std::string> keys;
  for (int n = 1; n <= qvn::kNumberedKeys; ++n)
    keys.push_back(std::string(typed_key, mark) + std::to_string(n) + (mark + 2));
  return keys;
}

// Two definitions per projection identifier: bare, and with all its own keys.
inline std::vector<std::string> projection_definitions() {
  std::vector<std::string> out;
  for (const qvn::ProjectionRow* row = qvn::kProjections; row->name != nullptr; ++row) {
    const std::string base = std::string("+proj=") + row->name;
    out.push_back(base + " +ellps=WGS84");
    std::string full = base + " +datum=potsdam +units=km +lon_0=9 +x_0=1000";
    int index = 0;
    for (const qvn::KeyName* key = row->keys; key != nullptr && *key != nullptr; ++key)
      for (const std::string& k : expand_key(*key)) full += " " + entry_for(k, index++);
    out.push_back(full);
  }
  return out;
}

inline std::vector<std::string> table_definitions() {
  std::vector<std::string> out = projection_definitions();
  for (const qvn::EllipsoidRow* r = qvn::kEllipsoids; r->name != nullptr; ++r)
    out.push_back(std::string("+proj=merc +ellps=") + r->name);
  for (const qvn::DatumRow* r = qvn::kDatums; r->name != nullptr; ++r)
    out.push_back(std::string("+proj=utm +zone=32 +datum=") + r->name);
  for (const qvn::UnitRow* r = qvn::kUnits; r->name != nullptr; ++r)
    out.push_back(std::string("+proj=tmerc +ellps=GRS80 +units=") + r->name);
  for (const qvn::PrimeMeridianRow* r = qvn::kPrimeMeridians; r->name != nullptr; ++r)
    out.push_back(std::string("+proj=latlong +ellps=bessel +pm=") + r->name);
  return out;
}

}  // namespace qvntest
