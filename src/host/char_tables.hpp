// Character classes and text translation through the host's tables.
#pragma once

#include <cstdint>

namespace qvn {

// Class bits of byte c in the host's character-class table (read afresh each time).
uint8_t char_class(char c);

// Translates the n bytes of text in place: the host translate routine when the
// translation-mode record asks for it, else the host's translation table.
void translate_text(char* text, int32_t n);

}  // namespace qvn
