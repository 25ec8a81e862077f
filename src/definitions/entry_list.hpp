// Appending to a parameter list and giving a list back to the host.
#pragma once

#include "definitions/param_list.hpp"

namespace qvn {

ParamEntry* last_entry(ParamEntry* list);
// A new entry made from text after the list's last entry; false without memory.
bool append_entry(ParamEntry* list, const char* text);
// Every entry from first on, first to last.
void release_entries(ParamEntry* first);

}  // namespace qvn
