// The parameter list of a definition and its typed lookup.
#pragma once

#include <cstdint>

#include "qvncart_host.hpp"

namespace qvn {

// Entry with a copy of text less one leading "+", from host memory; null when the
// host gives no memory.
ParamEntry* make_entry(const char* text);

// A lookup result: the integer, the double or the text address.
union LookupValue {
  int32_t i;
  double d;
  const char* s;
};
static_assert(sizeof(LookupValue) == 8);

// A lookup's value with the code of the fault found in the entry's value: 0, -8 for a
// boolean that is none, -50 for a number that is missing, or the angle reader's -16
// and -50. A faulty entry still gives its value (0, the missing number).
struct Lookup {
  LookupValue value;
  int32_t fault;
};

// key carries its type letter in front: t presence, b boolean, i integer, d double,
// r angle (radians), s text.
Lookup param_lookup(ParamEntry* list, const char* key);

// Presence and text lookups find no fault.
inline bool param_present(ParamEntry* l, const char* key) { return param_lookup(l, key).value.i != 0; }
inline const char* param_text(ParamEntry* l, const char* key) { return param_lookup(l, key).value.s; }

// Lookups on one list that keep the last fault found, for a step that reads several
// keys and then tells one code.
class KeyReader {
 public:
  explicit KeyReader(ParamEntry* list) : list_(list) {}

  LookupValue value(const char* key) {
    const Lookup found = param_lookup(list_, key);
    if (found.fault != kOk) fault_ = found.fault;
    return found.value;
  }
  bool present(const char* key) { return param_present(list_, key); }
  bool flag(const char* key) { return value(key).i != 0; }
  double number(const char* key) { return value(key).d; }  // d and r keys
  const char* text(const char* key) { return param_text(list_, key); }

  int32_t fault() const { return fault_; }

 private:
  ParamEntry* list_;
  int32_t fault_ = kOk;
};

}  // namespace qvn
