/*
 * Reads a projection's own keys from the definition's parameters into a fixed set, answers the
 * checks' questions about them, and writes them out as text for PROJ. The setup reads first, lets
 * the row's check look at the set, and appends afterwards. The first letter of a key carries its
 * type throughout: d a number, r an angle, i an integer, b a flag, s a text.
 */
#include <cmath>
#include <cstring>

#include "definitions/projections/definition_text.hpp"
#include "definitions/projections/setup_work.hpp"

namespace qvn {
namespace {

void read_key(const char* key, CoordSystem* cs, OwnKey* out) {
  std::strncpy(out->key, key, kKeyCapacity - 1);
  char presence[kKeyCapacity];
  std::memcpy(presence, out->key, kKeyCapacity);
  // The letter t asks only whether the key is there; the typed key in out->key stays as it is for
  // the lookup below.
  presence[0] = 't';
  out->present = param_present(cs->params, presence);
  if (!out->present) return;
  // A fault in the value refuses nothing: the object keeps its code.
  const Lookup found = param_lookup(cs->params, out->key);
  if (found.fault != kOk) cs->error = found.fault;
  out->value = found.value;
  // Converted here, so that the checks compare the same angle that append_angle later writes.
  if (out->key[0] == 'r') out->value.d = angle_for_proj(out->value.d);
}

bool plain_word(const char* text) {
  for (const char* c = text; *c != '\0'; ++c) {
    const bool ok = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') ||
                    (*c >= '0' && *c <= '9') || *c == '_' || *c == '.' || *c == '-';
    if (!ok) return false;
  }
  return true;
}

}  // namespace

void read_own_keys(const ProjectionRow& row, CoordSystem* cs, OwnKeys* keys) {
  keys->count = 0;
  for (const KeyName* k = row.keys; k != nullptr && *k != nullptr; ++k) {
    if (!is_numbered(*k)) {
      read_key(*k, cs, &keys->items[keys->count++]);
      continue;
    }
    for (int32_t n = 1; n <= kNumberedKeys; ++n) {
      char formed[kFormatArea];
      form_numbered_key(*k, n, formed);
      read_key(formed, cs, &keys->items[keys->count++]);
    }
  }
}

bool append_own_keys(const OwnKeys& keys, DefinitionText* text) {
  for (int32_t i = 0; i < keys.count; ++i) {
    const OwnKey& k = keys.items[i];
    if (!k.present) continue;
    const char letter = k.key[0];
    const char* name = k.key + 1;
    if ((letter == 'd' || letter == 'r') && std::isnan(k.value.d)) continue;
    // A flag given as false is dropped, as its bare name would read as true.
    if (letter == 'b' && k.value.i == 0) continue;
    // A space or a plus sign in the text would start another parameter, so such a value stops the
    // whole definition.
    if (letter == 's' && !plain_word(k.value.s)) return false;
    text->append(" +");
    text->append(name);
    switch (letter) {
      case 'd': text->append("="); text->append_number(k.value.d); break;
      case 'r': text->append("="); text->append_angle(k.value.d); break;
      case 'i': text->append("="); text->append_integer(k.value.i); break;
      case 's': text->append("="); text->append(k.value.s); break;
      default: break;  // a true boolean is the bare key
    }
  }
  return true;
}

// The match includes the type letter. A key that the row does not list gives null, which number
// and integer answer with zero, just as for a listed key that was not given.
const OwnKey* OwnKeys::find(const char* key) const {
  for (int32_t i = 0; i < count; ++i)
    if (std::strcmp(items[i].key, key) == 0) return &items[i];
  return nullptr;
}

bool OwnKeys::present(const char* key) const {
  const OwnKey* k = find(key);
  return k != nullptr && k->present;
}

double OwnKeys::number(const char* key) const {
  const OwnKey* k = find(key);
  return k != nullptr && k->present ? k->value.d : 0.0;
}

int32_t OwnKeys::integer(const char* key) const {
  const OwnKey* k = find(key);
  return k != nullptr && k->present ? k->value.i : 0;
}

bool OwnKeys::flag(const char* key) const {
  const OwnKey* k = find(key);
  return k != nullptr && k->present && k->value.i != 0;
}

}  // namespace qvn
