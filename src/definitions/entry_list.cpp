/*
 * Walks, extends and frees singly linked parameter entries; appending needs a non-null list,
 * releasing accepts null.
 */
#include "definitions/entry_list.hpp"

#include "host/memory.hpp"

namespace qvn {

ParamEntry* last_entry(ParamEntry* list) {
  while (list->next != nullptr) list = list->next;
  return list;
}

bool append_entry(ParamEntry* list, const char* text) {
  ParamEntry* entry = make_entry(text);
  if (entry == nullptr) return false;
  // Linked only once made, so a failed append leaves the list unchanged.
  last_entry(list)->next = entry;
  return true;
}

void release_entries(ParamEntry* first) {
  while (first != nullptr) {
    // Read before the release, after which the entry is gone.
    ParamEntry* next = first->next;
    memory_release(first);
    first = next;
  }
}

}  // namespace qvn
