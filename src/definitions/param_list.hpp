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

// key carries its type letter in front: t presence, b boolean, i integer, d double,
// r angle (radians), s text. Faults overwrite *error.
LookupValue param_lookup(ParamEntry* list, const char* key, int32_t* error);

// Typed shorthands for the lookup.
inline bool param_present(ParamEntry* l, const char* key, int32_t* e) { return param_lookup(l, key, e).i != 0; }
inline int32_t param_int(ParamEntry* l, const char* key, int32_t* e) { return param_lookup(l, key, e).i; }
inline double param_double(ParamEntry* l, const char* key, int32_t* e) { return param_lookup(l, key, e).d; }
inline const char* param_text(ParamEntry* l, const char* key, int32_t* e) { return param_lookup(l, key, e).s; }

}  // namespace qvn
