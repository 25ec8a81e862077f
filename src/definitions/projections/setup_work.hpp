// What a projection setup works with: the projection's own keys as the module read
// them (through the parameter lookup, faults into the object's error code) and the
// definition text that PROJ will receive.
#pragma once

#include <cstdint>

#include "definitions/param_list.hpp"
#include "definitions/projections/numbered_key.hpp"
#include "definitions/projections/definition_text.hpp"
#include "definitions/projections/registry.hpp"

namespace qvn {

inline constexpr int32_t kMaxOwnKeys = 16;
inline constexpr int32_t kKeyCapacity = 16;  // lookup key with its letter and zero byte

struct OwnKey {
  char key[kKeyCapacity];  // "rlat_1", "izone", ...
  bool present;
  LookupValue value;       // the typed lookup's result when present
};

struct OwnKeys {
  int32_t count = 0;
  OwnKey items[kMaxOwnKeys] = {};

  // By lookup key with its letter; the key must be one of the row's own.
  bool present(const char* key) const;
  double number(const char* key) const;  // d and r keys; 0 when absent
  int32_t integer(const char* key) const;
  bool flag(const char* key) const;

 private:
  const OwnKey* find(const char* key) const;
};

struct SetupWork {
  OwnKeys keys;
  DefinitionText* text;
  // The row whose inverse PROJ's operation has or lacks: the projection's own, or
  // the rotated one of ob_tran.
  const ProjectionRow* inverse_of = nullptr;
};

// How many lookup keys a row's key list stands for.
constexpr int32_t own_key_count(const KeyName* keys) {
  int32_t n = 0;
  for (const KeyName* k = keys; k != nullptr && *k != nullptr; ++k) n += is_numbered(*k) ? kNumberedKeys : 1;
  return n;
}

// Reads every key of the row from cs's list into keys, each with a presence test
// first, then its typed lookup; a fault in a value is left in cs->error.
void read_own_keys(const ProjectionRow& row, CoordSystem* cs, OwnKeys* keys);

// Appends "+name=value" for every present key in PROJ's syntax: angles as radians
// with an "r", numbers in their shortest exact form, integers, booleans as bare keys
// when true, texts when they are a plain word. A missing number (a lookup fault) is left out.
// False when a text value is not a plain word.
bool append_own_keys(const OwnKeys& keys, DefinitionText* text);

}  // namespace qvn
