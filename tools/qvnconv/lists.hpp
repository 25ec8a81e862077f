// What the module knows, listed from its own tables the way cs2cs lists PROJ's:
// projections with their descriptions, ellipsoids, datums with their definitions,
// units and prime meridians.
#pragma once

#include <cstdio>

#include "qvnhost.hpp"

namespace qvnconv {

// which: 'p', 'e', 'd', 'u', 'm', or 'a' for all of them, each under a heading. The
// host supplies the datum definitions from its message store.
void print_lists(std::FILE* out, char which, const qvnhost::Host& host);

// qvnconv's own version (the project's), then the loaded module's release from its
// version record.
void print_version(std::FILE* out, const qvnhost::Module& module);

}  // namespace qvnconv
