// Records exchanged between the module and its host, laid out for a 32-bit
// little-endian host: 4-byte words and pointers, 8-byte doubles. Both sides of the
// boundary (the module and our own host) use these definitions; every offset the
// module relies on is pinned by a static_assert.
#pragma once

#include <cstddef>
#include <cstdint>

static_assert(sizeof(void*) == 4, "the host records need 32-bit pointers");

// Host routines are reached with the vector and routine numbers in EAX and EDX
// (regparm(2)); the routine's own arguments stay on the stack exactly as the caller
// pushed them, so a routine that ignores the numbers sees a plain cdecl call.
#define QVN_BRIDGE_ABI __attribute__((regparm(2)))

namespace qvn {

using HostRoutine = void (*)();      // an entry of a host vector, type-erased
using HostVector = HostRoutine*;     // routine r at byte offset 4*r

struct MemoryServices;
using HostAllocate = void* (*)(MemoryServices* self, uint32_t size, uint32_t flags);
using HostFree = void (*)(MemoryServices* self, void* block, uint32_t zero, uint32_t four);

struct MemoryServices {
  HostAllocate allocate;
  HostFree free;
};
static_assert(offsetof(MemoryServices, allocate) == 0);
static_assert(offsetof(MemoryServices, free) == 4);

// Host record at context offset 16: the number-format handle sits at byte 144.
struct NumberFormatHolder {
  uint8_t reserved[144];
  uint32_t number_format;
};
static_assert(offsetof(NumberFormatHolder, number_format) == 144);

// Translation-mode record: a non-zero word at byte 12 sends translations to the host.
struct TranslationMode {
  uint32_t reserved[3];
  uint32_t use_host_routine;
};
static_assert(offsetof(TranslationMode, use_host_routine) == 12);

// Raise chain: context[328] -> first[744] -> second[96] -> cell -> routine.
using HostRaise = void (*)(uint32_t code, uint32_t zero, uint32_t argc, const uint32_t* argv);
struct RaiseSecond {
  uint8_t reserved[96];
  HostRaise* cell;
};
static_assert(offsetof(RaiseSecond, cell) == 96);
struct RaiseFirst {
  uint8_t reserved[744];
  RaiseSecond* second;
};
static_assert(offsetof(RaiseFirst, second) == 744);

struct HostContext {
  HostVector* vectors;                    // 0
  uint8_t* usage_flags;                   // 4
  uint32_t reserved_8[2];                 // 8
  NumberFormatHolder* number_format;      // 16
  MemoryServices* memory;                 // 20
  const uint8_t* translation_table;       // 24
  uint32_t reserved_28;                   // 28
  const uint8_t* char_class;              // 32
  uint32_t reserved_36[4];                // 36
  TranslationMode* translation_mode;      // 52
  uint32_t reserved_56[68];               // 56
  RaiseFirst* raise_chain;                // 328
};
static_assert(offsetof(HostContext, vectors) == 0);
static_assert(offsetof(HostContext, usage_flags) == 4);
static_assert(offsetof(HostContext, number_format) == 16);
static_assert(offsetof(HostContext, memory) == 20);
static_assert(offsetof(HostContext, translation_table) == 24);
static_assert(offsetof(HostContext, char_class) == 32);
static_assert(offsetof(HostContext, translation_mode) == 52);
static_assert(offsetof(HostContext, raise_chain) == 328);

// Character-class bits of the table at context offset 32.
inline constexpr uint8_t kClassUpper = 1, kClassLower = 2, kClassDigit = 4, kClassSpace = 8,
                         kClassPunct = 16;
inline constexpr uint8_t kClassPrintable = kClassUpper | kClassLower | kClassDigit | kClassPunct;

// The 56-byte request handed to the host number reader (vector 0, routine 305).
struct NumberRequest {
  int32_t count;          // 0: in: characters the host may read; out: characters used
  int32_t zero_4;         // 4
  const char* text;       // 8
  int32_t count_copy;     // 12
  double* result;         // 16
  uint32_t zero_20[3];    // 20
  uint32_t number_format; // 32
  uint32_t zero_36[5];    // 36
};
static_assert(sizeof(NumberRequest) == 56);
static_assert(offsetof(NumberRequest, count) == 0);
static_assert(offsetof(NumberRequest, zero_4) == 4);
static_assert(offsetof(NumberRequest, text) == 8);
static_assert(offsetof(NumberRequest, count_copy) == 12);
static_assert(offsetof(NumberRequest, result) == 16);
static_assert(offsetof(NumberRequest, zero_20) == 20);
static_assert(offsetof(NumberRequest, number_format) == 32);
static_assert(offsetof(NumberRequest, zero_36) == 36);

// System V style math-error record.
struct MathErrorRecord {
  int32_t kind;           // 1 domain, 2 singularity, 3 overflow, 4 underflow, 5 TLOSS, 6 PLOSS
  const char* name;       // 4
  double arg1;            // 8
  double arg2;            // 16
  double result;          // 24
};
static_assert(sizeof(MathErrorRecord) == 32);
static_assert(offsetof(MathErrorRecord, arg1) == 8);
static_assert(offsetof(MathErrorRecord, result) == 24);

// Host routines the module calls, as (vector, routine).
struct RoutineId {
  uint32_t vector;
  uint32_t routine;
};
inline constexpr RoutineId kNumberReader{0, 305};
inline constexpr RoutineId kTranslate{0, 331};
inline constexpr RoutineId kInternalError{30, 4};
inline constexpr RoutineId kErrorReport{30, 70};
inline constexpr RoutineId kMessageFetch{30, 74};
inline constexpr RoutineId kFormat{30, 79};

inline constexpr uint32_t kMessageSet = 275;
inline constexpr uint32_t kAllocFlags = 0x2006;

// The method table the filler writes (slot 0 create, 1 transform, 2 release).
struct CoordSystem;
using CreateService = CoordSystem* (*)(const char* definition, int32_t* error);
using TransformService = int32_t (*)(CoordSystem* src, CoordSystem* dst, int32_t count,
                                     int32_t stride, double* x, double* y, double* z);
using ReleaseService = void (*)();
struct MethodTable {
  CreateService create;
  TransformService transform;
  ReleaseService release;
};
static_assert(sizeof(MethodTable) == 12);

// The record handed to the method-table filler: the table's address at byte 8.
struct MethodTableHolder {
  uint32_t reserved[2];
  MethodTable* table;
};
static_assert(offsetof(MethodTableHolder, table) == 8);
using MethodTableFiller = int32_t (*)(MethodTableHolder* holder);

}  // namespace qvn
