// The module's exported functions.
#include <cstring>

#include "module/entry.hpp"
#include "module/module_state.hpp"
#include "module/records.hpp"

namespace qvn {
constinit ModuleState g_module_state{nullptr, nullptr};
}  // namespace qvn

extern "C" {

__attribute__((visibility("default"))) const void* mcn_main(const qvn::HostContext* host,
                                                            uint32_t /*unused*/) {
  qvn::g_module_state.host = host;
  qvn::g_module_state.raise_chain = host->raise_chain;
  return &qvn::kImageBlock.info;
}

__attribute__((visibility("default"))) int32_t tkvercn1(void* area) {
  std::memcpy(area, &qvn::kVersionRecord, sizeof qvn::kVersionRecord);
  return 0;
}

}  // extern "C"
