// The probe's module file: qvncart's exports and records with a method table that
// converts nothing, and the report and raise exports.
#include <cstring>
#include <type_traits>

#include "host/float_state.hpp"
#include "host/host_state.hpp"
#include "module/records.hpp"
#include "qvnprobe.h"
#include "raise.hpp"
#include "report.hpp"

namespace qvnprobe {
namespace {

// No object is ever made: a create ends as qvncart's does without a record and
// without a code, and a transform (which no object can reach) touches no point.
qvn::CoordSystem* create_nothing(const char* /*definition*/, int32_t* /*error*/) { return nullptr; }
int32_t transform_nothing(qvn::CoordSystem*, qvn::CoordSystem*, int32_t, int32_t, double*, double*, double*) {
  return qvn::kUnhandledFailure;
}
void release_nothing() {}

int32_t fill_method_table(qvn::MethodTableHolder* holder) {
  holder->table->create = &create_nothing;
  holder->table->transform = &transform_nothing;
  holder->table->release = &release_nothing;
  return 0;
}

constexpr char kNotice[] = "qvnprobe: host conformance probe of qvncart " QVN_RELEASE_SHORT "; converts nothing";
constexpr qvn::ModuleDescriptor kDescriptor = qvn::module_descriptor(&fill_method_table);
constinit const qvn::ImageBlock kImageBlock{qvn::image_information(kImageBlock.descriptors, kNotice),
                                            {&kDescriptor, nullptr}};

}  // namespace
}  // namespace qvnprobe

extern "C" {

__attribute__((visibility("default"))) const void* mcn_main(const qvn::HostContext* host, uint32_t /*unused*/) {
  const qvn::EntryFloatState float_state;
  qvn::store_host(host);
  return &qvnprobe::kImageBlock.info;
}

__attribute__((visibility("default"))) int32_t tkvercn1(void* area) {
  std::memcpy(area, &qvn::kVersionRecord, sizeof qvn::kVersionRecord);
  return 0;
}

__attribute__((visibility("default"))) int32_t qvnprobe_report(char* area, int32_t capacity) {
  const qvn::EntryFloatState float_state;
  qvnprobe::Report report(area, capacity);
  qvnprobe::check_numbers(report);
  qvnprobe::check_messages(report);
  qvnprobe::check_texts(report);
  qvnprobe::check_memory(report);
  qvnprobe::check_raise(report);
  return report.finish();
}

__attribute__((visibility("default"))) int32_t qvnprobe_raise(void) {
  const qvn::EntryFloatState float_state;
  return qvnprobe::raise_as_qvncart();
}

}  // extern "C"

static_assert(std::is_same_v<decltype(&qvnprobe_report), qvnprobe_report_function>);
static_assert(std::is_same_v<decltype(&qvnprobe_raise), qvnprobe_raise_function>);
