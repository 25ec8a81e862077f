// Loads the module the way a host does: open it, hand over the context with
// mcn_main, and follow the image-information record to the method-table filler.
#include <cstring>

#include "host_impl.hpp"
#include "platform.hpp"

namespace qvnhost {
namespace {

// The result is false in every case; load ignores it and returns its own null pointer. A null why
// means the caller wants no reason.
bool refuse(std::string* why, std::string text) {
  if (why != nullptr) *why = std::move(text);
  return false;
}

}  // namespace

// The module is owned from the first line, so each early return destroys it, and the destructor
// closes whatever file was opened.
std::unique_ptr<Module> Module::load(Host& host, const std::string& path, std::string* why) {
  std::unique_ptr<Module> module(new Module());
  // On failure the opener has already put the system's reason in *why, so refuse is not called
  // here.
  module->handle_ = open_module_file(path, why);
  if (module->handle_ == nullptr) return nullptr;
  module->mcn_main_ = reinterpret_cast<qvn::ModuleMain>(module_export(module->handle_, qvn::kMainExport));
  module->tkvercn1_ = reinterpret_cast<qvn::ModuleVersion>(module_export(module->handle_, qvn::kVersionExport));
  if (module->mcn_main_ == nullptr || module->tkvercn1_ == nullptr) {
    refuse(why, "mcn_main or tkvercn1 not exported by " + path);
    return nullptr;
  }
  const auto* image = static_cast<const qvn::ImageInformation*>(module->mcn_main_(host.context(), 0));
  if (image == nullptr || std::memcmp(image->marker, qvn::kImageMarker, sizeof qvn::kImageMarker) != 0 ||
      image->magic != qvn::kImageMagic) {
    refuse(why, "mcn_main returned no image-information record");
    return nullptr;
  }
  // Only the first descriptor is used. A null list, a null first entry and a null filler all end
  // in the same refusal below.
  const qvn::ModuleDescriptor* descriptor = image->descriptors == nullptr ? nullptr : image->descriptors[0];
  const qvn::MethodTableFiller filler = descriptor == nullptr ? nullptr : descriptor->filler;
  if (filler == nullptr) {
    refuse(why, "no module descriptor with a method-table filler");
    return nullptr;
  }
  // The filler writes through this pointer straight into the module's own table, which stays at
  // its heap address when the unique_ptr is returned.
  qvn::MethodTableHolder holder{{0, 0}, &module->methods_};
  const int32_t filled = filler(&holder);
  // create, transform and release call these three entries without a null test, so a table lacking
  // one is refused here.
  if (filled != 0 || module->methods_.create == nullptr || module->methods_.transform == nullptr ||
      module->methods_.release == nullptr) {
    refuse(why, "the method-table filler left the table incomplete");
    return nullptr;
  }
  module->image_ = image;
  return module;
}

// The handle is null when opening failed. The module's release operation is not called here; a
// caller who wants it calls release() first.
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
// The returned record is not checked, and image_ and methods_ stay as load left them.
const void* Module::mcn_main(qvn::HostContext* ctx) const { return mcn_main_(ctx, 0); }
void* Module::export_address(const char* name) const { return module_export(handle_, name); }

}  // namespace qvnhost
