// The static records that identify the module to the host.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/host_abi.hpp"

namespace qvn {

struct ModuleDescriptor {
  uint32_t word0;              // 0xFFFF0000
  uint32_t word4;              // 1024
  uint32_t word8;              // 1024
  char name[8];                // "qvncart ", no terminator
  MethodTableFiller filler;    // 20
  uint32_t word24;             // 1
  uint32_t word28;             // 9683
  uint32_t word32;             // 0x2201E002
  uint32_t word36;             // 15
  uint32_t zero40[2];
};
static_assert(sizeof(ModuleDescriptor) == 48);
static_assert(offsetof(ModuleDescriptor, name) == 12);
static_assert(offsetof(ModuleDescriptor, filler) == 20);
static_assert(offsetof(ModuleDescriptor, word36) == 36);

struct ImageInformation {
  char marker[24];                          // "QVN_Image_Information=" NUL NUL
  uint32_t magic;                           // 24: 0xB0BDEBED
  uint32_t eight;                           // 28
  char release_short[6];                    // 32
  char release_full[20];                    // 38
  char release_date[26];                    // 58
  const ModuleDescriptor* const* descriptors;  // 84
  const char* notice;                       // 88
  char three[4];                            // 92: "001"
};
static_assert(sizeof(ImageInformation) == 96);
static_assert(offsetof(ImageInformation, magic) == 24);
static_assert(offsetof(ImageInformation, release_short) == 32);
static_assert(offsetof(ImageInformation, release_full) == 38);
static_assert(offsetof(ImageInformation, release_date) == 58);
static_assert(offsetof(ImageInformation, descriptors) == 84);
static_assert(offsetof(ImageInformation, notice) == 88);
static_assert(offsetof(ImageInformation, three) == 92);

// The image-information record with its descriptor list directly behind it.
struct ImageBlock {
  ImageInformation info;
  const ModuleDescriptor* descriptors[2];
};
static_assert(offsetof(ImageBlock, descriptors) == 96);

struct VersionRecord {
  const char* release_full;     // 0
  const char* branch_path;      // 4
  const char* empty8;           // 8
  uint32_t build_time;          // 12: Unix time
  const char* component;        // 16
  const char* build_code5;      // 20
  const char* build_code2;      // 24
  const char* build_id;         // 28
  const char* empty32;          // 32
  const char* version;          // 36
  const char* colons;           // 40
  const char* empty44;          // 44
  const char* hotfix_slot;      // 48
  const char* empty52;          // 52
  const char* description_slot; // 56
  const char* platform_tag;     // 60
  const char* build_time_text;  // 64
  uint32_t zero68[9];           // 68..103
};
static_assert(sizeof(VersionRecord) == 104);
static_assert(offsetof(VersionRecord, build_time) == 12);
static_assert(offsetof(VersionRecord, hotfix_slot) == 48);
static_assert(offsetof(VersionRecord, description_slot) == 56);
static_assert(offsetof(VersionRecord, build_time_text) == 64);

extern const ImageBlock kImageBlock;
extern const VersionRecord kVersionRecord;

}  // namespace qvn
