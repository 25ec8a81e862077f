// Each coordinate-system object gets its own PROJ context: PROJ keeps its error
// number there, so objects never disturb one another. The context reads no file
// (every open is refused), logs nothing and never goes to the network.
#pragma once

struct pj_ctx;

namespace qvn {

pj_ctx* make_quiet_context();  // null when PROJ cannot make one

}  // namespace qvn
