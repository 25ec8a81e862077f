// PROJ asks a context for its database whenever it builds an operation. Finding none,
// it throws and catches an exception inside itself, about a sixth of a small create
// (and ob_tran's setup asks twice more). The module reads no files, so it hands each
// context a database of its own making instead: only the layout record that PROJ
// checks, in SQLite's in-memory file system. PROJ opens it once and then finds it in
// its cache of open databases. The definitions that the module hands PROJ need nothing
// from a database, so beyond that record nothing is ever read from it.
#pragma once

struct pj_ctx;

namespace qvn {

// Writes the in-memory database; mcn_main calls it, before any service runs. A later
// mcn_main (also a new host's, after the module was freed and loaded again) finds the
// database made and keeps it. Where it cannot (SQLite refuses, or PROJ's environment
// names auxiliary database files, which PROJ would then open), there is none, and
// PROJ works without it.
void make_memory_database();

// Gives the context the in-memory database, if there is one.
void offer_memory_database(pj_ctx* context);

}  // namespace qvn
