/*
 * Both functions index host tables by byte value; a null translation-mode record selects the
 * table.
 */
#include "host/char_tables.hpp"

#include "host/bridge.hpp"
#include "host/host_state.hpp"

namespace qvn {

// The cast prevents a negative index where char is signed: byte 0xE9 reads entry 233, not -23.
uint8_t char_class(char c) { return host_context()->char_class[static_cast<uint8_t>(c)]; }

void translate_text(char* text, int32_t n) {
  const HostContext* host = host_context();
  const TranslationMode* mode = host->translation_mode;
  if (mode != nullptr && mode->use_host_routine != 0) {
    bridge::translate(text, n);
    return;
  }
  const uint8_t* table = host->translation_table;
  for (int32_t i = 0; i < n; ++i) text[i] = static_cast<char>(table[static_cast<uint8_t>(text[i])]);
}

}  // namespace qvn
