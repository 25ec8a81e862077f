// Loads the module the way a host does: open it, hand over the context with
// mcn_main, and follow the image-information record to the method-table filler.
#include <cstring>

#include "host_impl.hpp"
#include "platform.hpp"

namespace qvnhost {
namespace {

// The host reads the module's records by byte offset, as laid out for the host.
uint32_t word_at(const void* record, size_t offset) {
  uint32_t w;
  std::memcpy(&w, static_cast<const char*>(record) + offset, sizeof w);
  return w;
}
const void* pointer_at(const void* record, size_t offset) {
  return reinterpret_cast<const void*>(static_cast<uintptr_t>(word_at(record, offset)));
}

constexpr char kImageMarker[] = "QVN_Image_Information=";
constexpr uint32_t kImageMagic = 0xB0BDEBEDu;
constexpr size_t kMagicOffset = 24, kDescriptorListOffset = 84, kFillerOffset = 20;

bool refuse(std::string* why, std::string text) {
  if (why != nullptr) *why = std::move(text);
  return false;
}

}  // namespace

std::unique_ptr<Module> Module::load(Host& host, const std::string& path, std::string* why) {
  std::unique_ptr<Module> module(new Module());
  module->handle_ = open_module_file(path, why);
  if (module->handle_ == nullptr) return nullptr;
  module->mcn_main_ = reinterpret_cast<decltype(module->mcn_main_)>(module_export(module->handle_, "mcn_main"));
  module->tkvercn1_ = reinterpret_cast<decltype(module->tkvercn1_)>(module_export(module->handle_, "tkvercn1"));
  if (module->mcn_main_ == nullptr || module->tkvercn1_ == nullptr) {
    refuse(why, "mcn_main or tkvercn1 not exported by " + path);
    return nullptr;
  }
  const void* image = module->mcn_main_(host.context(), 0);
  if (image == nullptr || std::memcmp(image, kImageMarker, sizeof kImageMarker) != 0 ||
      word_at(image, kMagicOffset) != kImageMagic) {
    refuse(why, "mcn_main returned no image-information record");
    return nullptr;
  }
  const void* list = pointer_at(image, kDescriptorListOffset);
  const void* descriptor = list == nullptr ? nullptr : pointer_at(list, 0);
  const void* filler = descriptor == nullptr ? nullptr : pointer_at(descriptor, kFillerOffset);
  if (filler == nullptr) {
    refuse(why, "no module descriptor with a method-table filler");
    return nullptr;
  }
  qvn::MethodTableHolder holder{{0, 0}, &module->methods_};
  const int32_t filled = reinterpret_cast<qvn::MethodTableFiller>(const_cast<void*>(filler))(&holder);
  if (filled != 0 || module->methods_.create == nullptr || module->methods_.transform == nullptr ||
      module->methods_.release == nullptr) {
    refuse(why, "the method-table filler left the table incomplete");
    return nullptr;
  }
  module->image_ = image;
  return module;
}

Module::~Module() {
  if (handle_ != nullptr) close_module_file(handle_);
}

qvn::CoordSystem* Module::create(const char* definition, int32_t* error) const {
  return methods_.create(definition, error);
}
int32_t Module::transform(qvn::CoordSystem* src, qvn::CoordSystem* dst, int32_t count,
                          int32_t stride, double* x, double* y, double* z) const {
  return methods_.transform(src, dst, count, stride, x, y, z);
}
void Module::release() const { methods_.release(); }
int32_t Module::version(void* area) const { return tkvercn1_(area); }
const void* Module::mcn_main(qvn::HostContext* ctx) const { return mcn_main_(ctx, 0); }

}  // namespace qvnhost
