// The host's memory services through qvncart's own memory operations: blocks of the
// sizes qvncart asks for, written over and given back, then asked for again, so that
// the second round may be served from memory that was given back dirty.
#include <cstring>

#include "host/memory.hpp"
#include "report.hpp"

namespace qvnprobe {
namespace {

// Sizes of the kinds qvncart asks for: grid lists, parameter entries, grid records,
// objects, scratch heights.
constexpr uint32_t kSizes[] = {1, 5, 8, 12, 28, 33, 100, 256, 1000, 4096, 65536};
constexpr int32_t kBlocks = sizeof kSizes / sizeof kSizes[0];
constexpr int32_t kRounds = 2;
// What the doubles in qvncart's records need.
constexpr uintptr_t kAlignment = 8;

struct Findings {
  int32_t missing = 0, dirty = 0, misaligned = 0, overlapping = 0;
  Text missing_seen, dirty_seen, misaligned_seen, overlapping_seen;
};

Text& name_block(Text& text, int32_t round, uint32_t size) {
  return text.put("a block of ").number(size).put(round == 0 ? " bytes" : " bytes asked for again");
}

int32_t first_nonzero(const unsigned char* block, uint32_t size) {
  for (uint32_t i = 0; i < size; ++i)
    if (block[i] != 0) return static_cast<int32_t>(i);
  return -1;
}

void check_round(int32_t round, Findings& f) {
  unsigned char* blocks[kBlocks] = {};
  for (int32_t i = 0; i < kBlocks; ++i) {
    const uint32_t size = kSizes[i];
    blocks[i] = static_cast<unsigned char*>(qvn::memory_allocate(size));
    if (blocks[i] == nullptr) {
      if (f.missing++ == 0) name_block(f.missing_seen, round, size).put(" came back null");
      continue;
    }
    if (reinterpret_cast<uintptr_t>(blocks[i]) % kAlignment != 0 && f.misaligned++ == 0)
      name_block(f.misaligned_seen, round, size).put(" lies ")
          .number(static_cast<int64_t>(reinterpret_cast<uintptr_t>(blocks[i]) % kAlignment))
          .put(" bytes past an ").number(kAlignment).put("-byte boundary");
    const int32_t nonzero = first_nonzero(blocks[i], size);
    if (nonzero >= 0 && f.dirty++ == 0)
      name_block(f.dirty_seen, round, size).put(": byte ").number(nonzero).put(" holds ").hex(blocks[i][nonzero], 2);
    std::memset(blocks[i], 0xC0 + i, size);
  }
  for (int32_t i = 0; i < kBlocks; ++i) {
    if (blocks[i] == nullptr) continue;
    const unsigned char mark = static_cast<unsigned char>(0xC0 + i);
    for (uint32_t b = 0; b < kSizes[i]; ++b) {
      if (blocks[i][b] == mark) continue;
      if (f.overlapping++ == 0)
        name_block(f.overlapping_seen, round, kSizes[i]).put(": byte ").number(b)
            .put(" was overwritten by another block");
      break;
    }
  }
  for (unsigned char* block : blocks)
    if (block != nullptr) qvn::memory_release(block);
}

}  // namespace

void check_memory(Report& report) {
  Findings f;
  for (int32_t round = 0; round < kRounds; ++round) check_round(round, f);
  constexpr int32_t kCases = kRounds * kBlocks;
  report.tally(Rule::kMemoryAllocate, f.missing, kCases, "each block of 1 to 65536 bytes given and given back", f.missing_seen);
  report.tally(Rule::kMemoryZero, f.dirty, kCases, "each block all zero", f.dirty_seen);
  report.tally(Rule::kMemoryAlign, f.misaligned, kCases, "each block aligned to 8 bytes", f.misaligned_seen);
  report.tally(Rule::kMemoryDistinct, f.overlapping, kCases, "each block apart from the others", f.overlapping_seen);
}

}  // namespace qvnprobe
