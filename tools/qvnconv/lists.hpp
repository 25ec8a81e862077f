// What the module knows, listed from its own tables the way cs2cs lists PROJ's:
// projections with their descriptions, ellipsoids, datums with their definitions,
// units and prime meridians.
#pragma once

#include <cstdio>
#include <string>

#include "qvnhost.hpp"

namespace qvnconv {

// which: 'p' (projections with their names), 'P' (with PROJ's whole descriptions),
// 'e', 'd', 'u', 'm', or 'a' for all of them, each under a heading. The host supplies
// the datum definitions from its message store.
void print_lists(std::FILE* out, char which, const qvnhost::Host& host);
bool is_list_letter(char letter);

// One projection identifier of the module's with PROJ's whole description, as cs2cs
// -l=ID writes it; false when the module has no such identifier.
bool print_projection(std::FILE* out, const std::string& id);

// qvnconv's own version (the project's), then the loaded module's release from its
// version record.
void print_version(std::FILE* out, const qvnhost::Module& module);

}  // namespace qvnconv
