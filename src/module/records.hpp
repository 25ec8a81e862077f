// The static records that identify a module file to the host: the version record, and
// the image-information record with its descriptor list, made for the method-table
// filler of the file that carries them (qvncart's own, or a stand-in's).
#pragma once

#include <cstddef>
#include <cstdint>

#include "build_settings.hpp"
#include "qvncart_host.hpp"

namespace qvn {

// The image-information record with its descriptor list directly behind it.
struct ImageBlock {
  ImageInformation info;
  const ModuleDescriptor* descriptors[2];
};
static_assert(offsetof(ImageBlock, descriptors) == 96);

constexpr ModuleDescriptor module_descriptor(MethodTableFiller filler) {
  return {0xFFFF0000u, 1024, 1024, {'q', 'v', 'n', 'c', 'a', 'r', 't', ' '}, filler,
          1,           9683, 0x2201E002u, 15, {0, 0}};
}

// The record of a block whose descriptor list is `descriptors`, with a notice line.
constexpr ImageInformation image_information(const ModuleDescriptor* const* descriptors, const char* notice) {
  return {QVN_IMAGE_MARKER, kImageMagic, 8, QVN_RELEASE_SHORT, QVN_RELEASE_FULL6,
          QVN_RELEASE_DATE_TEXT, descriptors, notice, "001"};
}
static_assert(sizeof(QVN_RELEASE_SHORT) <= 6 && sizeof(QVN_RELEASE_FULL6) <= 20);
static_assert(sizeof(QVN_RELEASE_DATE_TEXT) == 12);

extern const VersionRecord kVersionRecord;

}  // namespace qvn
