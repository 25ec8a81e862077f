// The static records that identify the module to the host.
#pragma once

#include <cstddef>
#include <cstdint>

#include "qvncart_host.hpp"

namespace qvn {

// The image-information record with its descriptor list directly behind it.
struct ImageBlock {
  ImageInformation info;
  const ModuleDescriptor* descriptors[2];
};
static_assert(offsetof(ImageBlock, descriptors) == 96);

extern const ImageBlock kImageBlock;
extern const VersionRecord kVersionRecord;

}  // namespace qvn
