/*
 * Fills the table once with the linked PROJ functions' addresses, so the result is never null.
 */
#include "proj_api.hpp"

namespace qvnconv {

const ProjApi* proj_api(std::string*) {
  static const ProjApi api = [] {
    ProjApi linked;
#define QVNCONV_PROJ_LINKED(name) linked.name = &::proj_##name;
    QVNCONV_PROJ_FUNCTIONS(QVNCONV_PROJ_LINKED)
#undef QVNCONV_PROJ_LINKED
    return linked;
  }();
  return &api;
}

}  // namespace qvnconv
