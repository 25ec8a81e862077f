// The module's exported functions.
#include <cstring>

#include "definitions/projections/proj_database.hpp"
#include "host/float_state.hpp"
#include "host/host_state.hpp"
#include "module/entry.hpp"
#include "module/method_table.hpp"
#include "module/records.hpp"

namespace qvn {
namespace {

constexpr char kNotice[] = QVN_NOTICE;
constexpr ModuleDescriptor kDescriptor = module_descriptor(&fill_method_table);
// The initializer takes the address of the block's own descriptors member, which is fixed before
// the program runs; constinit guarantees no start-up code has to build it.
constinit const ImageBlock kImageBlock{image_information(kImageBlock.descriptors, kNotice), {&kDescriptor, nullptr}};

}  // namespace
}  // namespace qvn

extern "C" {

__attribute__((visibility("default"))) const void* mcn_main(const qvn::HostContext* host,
                                                            uint32_t /*unused*/) {
  const qvn::EntryFloatState float_state;
  qvn::store_host(host);
  // Needs the host stored first: the module's memory comes from the host's services, reached
  // through that context.
  qvn::make_memory_database();
  // Static storage, so the pointer stays valid after the return.
  return &qvn::kImageBlock.info;
}

__attribute__((visibility("default"))) int32_t tkvercn1(void* area) {
  const qvn::EntryFloatState float_state;
  // The area must have room for the whole record, as no length is passed.
  std::memcpy(area, &qvn::kVersionRecord, sizeof qvn::kVersionRecord);
  return 0;
}

}  // extern "C"
