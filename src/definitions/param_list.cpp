#include "definitions/param_list.hpp"

#include <cstddef>
#include <cstring>

#include "definitions/numbers.hpp"
#include "host/bridge.hpp"
#include "host/error_codes.hpp"
#include "host/memory.hpp"

namespace qvn {
namespace {

// The host's internal-error number for a lookup key whose type letter is unknown.
constexpr int32_t kUnknownKeyType = 1012;

Lookup integer_value(int32_t v, int32_t fault = kOk) {
  Lookup result{};
  result.value.i = v;
  result.fault = fault;
  return result;
}

Lookup double_value(double v, int32_t fault) {
  Lookup result{};
  result.value.d = v;
  result.fault = fault;
  return result;
}

Lookup presence(const char*) { return integer_value(1); }

Lookup boolean(const char* value) {
  switch (value[0]) {
    case '\0': case 'T': case 't': return integer_value(1);
    case 'F': case 'f': return integer_value(0);
    default: return integer_value(0, kBadBoolean);
  }
}

Lookup integer(const char* value) {
  int32_t v = 0;
  read_integer(value, static_cast<int32_t>(std::strlen(value)), true, nullptr, &v);
  return integer_value(v);
}

Lookup number(const char* value) {
  const double v = read_number(value);
  return double_value(v, is_missing(v) ? kBadNumber : kOk);
}

Lookup angle(const char* value) {
  const Angle read = read_angle(value, nullptr);
  return double_value(read.radians, read.fault);
}

Lookup text(const char* value) {
  Lookup result{};
  result.value.s = value;
  return result;
}

// One row per key-type letter. The absent value of every letter (0, 0.0, null) is
// the all-zero result.
struct KeyType {
  char letter;
  bool marks_used;  // a presence test leaves the used mark alone
  Lookup (*convert)(const char* value);
};
constexpr KeyType kKeyTypes[] = {
    {'t', false, presence}, {'b', true, boolean}, {'i', true, integer},
    {'d', true, number},    {'r', true, angle},   {'s', true, text},
};

const KeyType* key_type(char letter) {
  for (const KeyType& type : kKeyTypes)
    if (type.letter == letter) return &type;
  return nullptr;
}

// The entry whose key is exactly name: its text is name followed by its end or "=".
ParamEntry* find_entry(ParamEntry* list, const char* name, size_t n) {
  for (ParamEntry* entry = list; entry != nullptr; entry = entry->next) {
    if (std::strncmp(entry->text, name, n) == 0 &&
        (entry->text[n] == '\0' || entry->text[n] == '='))
      return entry;
  }
  return nullptr;
}

}  // namespace

ParamEntry* make_entry(const char* text) {
  if (*text == '+') ++text;
  const size_t length = std::strlen(text);
  auto* entry =
      static_cast<ParamEntry*>(memory_allocate(offsetof(ParamEntry, text) + length + 1));
  if (entry == nullptr) return nullptr;
  entry->next = nullptr;
  entry->used = 0;
  std::memcpy(entry->text, text, length + 1);
  return entry;
}

// All eight bytes of the value zero: 0, 0.0 and no text alike. (A plain LookupValue{}
// zeroes only the first member's four bytes.) No fault.
constexpr Lookup kAbsent{{.d = 0.0}, kOk};

Lookup param_lookup(ParamEntry* list, const char* key) {
  const KeyType* type = key_type(key[0]);
  if (type == nullptr) {
    // A fault of the calling code, not of the definition: the result is meaningless.
    bridge::internal_error(kUnknownKeyType, 0);
    return kAbsent;
  }
  const char* name = key + 1;
  const size_t n = std::strlen(name);
  ParamEntry* entry = find_entry(list, name, n);
  if (entry == nullptr) return kAbsent;
  if (type->marks_used) entry->used |= 1;
  const char* value = entry->text + n;
  if (*value == '=') ++value;
  return type->convert(value);
}

}  // namespace qvn
