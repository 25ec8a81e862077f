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

LookupValue integer_value(int32_t v) {
  LookupValue result{};
  result.i = v;
  return result;
}

LookupValue double_value(double v) {
  LookupValue result{};
  result.d = v;
  return result;
}

LookupValue presence(const char*, int32_t*) { return integer_value(1); }

LookupValue boolean(const char* value, int32_t* error) {
  switch (value[0]) {
    case '\0': case 'T': case 't': return integer_value(1);
    case 'F': case 'f': return integer_value(0);
    default:
      *error = kBadBoolean;
      return integer_value(0);
  }
}

LookupValue integer(const char* value, int32_t*) {
  int32_t v = 0;
  read_integer(value, static_cast<int32_t>(std::strlen(value)), true, nullptr, &v);
  return integer_value(v);
}

LookupValue number(const char* value, int32_t* error) {
  const double v = read_number(value);
  if (is_missing(v)) *error = kBadNumber;
  return double_value(v);
}

LookupValue angle(const char* value, int32_t* error) {
  return double_value(read_angle(value, nullptr, error));
}

LookupValue text(const char* value, int32_t*) {
  LookupValue result{};
  result.s = value;
  return result;
}

// One row per key-type letter. The absent value of every letter (0, 0.0, null) is
// the all-zero result.
struct KeyType {
  char letter;
  bool marks_used;  // a presence test leaves the used mark alone
  LookupValue (*convert)(const char* value, int32_t* error);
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

// All eight bytes zero: 0, 0.0 and no text alike. (A plain LookupValue{} zeroes only
// the first member's four bytes.)
constexpr LookupValue kAbsent{.d = 0.0};

LookupValue param_lookup(ParamEntry* list, const char* key, int32_t* error) {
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
  return type->convert(value, error);
}

}  // namespace qvn
