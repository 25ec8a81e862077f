// qvncart_host.hpp: everything a host needs to load and drive the qvncart module, and
// everything the module expects of its host, in one header.
//
// The module is a 32-bit little-endian library: 4-byte words and pointers, 8-byte
// doubles. A host hands it a host context through `mcn_main` and gets the image
// record; the record leads to the module descriptor, whose filler writes the method
// table (create, transform, release). The module calls back into the host only
// through the numbered host routines listed in QVN_HOST_ROUTINES and the memory
// services and raise routine that the context names. Every offset that either side
// relies on is pinned by a static_assert.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

static_assert(sizeof(void*) == 4, "the host records need 32-bit pointers");

// Host routines are reached with the vector and routine numbers in EAX and EDX
// (regparm(2)); the routine's own arguments stay on the stack exactly as the caller
// pushed them, so a routine that ignores the numbers sees a plain cdecl call.
#define QVN_BRIDGE_ABI __attribute__((regparm(2)))

namespace qvn {

// ---------------------------------------------------------------------------------
// The host context and the records it leads to.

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

// The flags of every allocation the module asks for.
inline constexpr uint32_t kAllocFlags = 0x2006;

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

// Raise chain: context[328] -> first[744] -> second[96] -> cell -> routine. The
// routine does not return: it hands control back to the host.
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
  uint8_t* usage_flags;                   // 4: one byte per vector, set before each call
  uint32_t reserved_8[2];                 // 8
  NumberFormatHolder* number_format;      // 16
  MemoryServices* memory;                 // 20
  const uint8_t* translation_table;       // 24: 256 bytes
  uint32_t reserved_28;                   // 28
  const uint8_t* char_class;              // 32: 256 bytes of the class bits below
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

// The 56-byte request handed to the host number reader.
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

// The message set of the module's texts (error texts 91..141 and 189, datum
// definitions 275..284).
inline constexpr uint32_t kMessageSet = 275;

// ---------------------------------------------------------------------------------
// The host routines the module calls. One row each:
//   X(id constant, name, vector, routine, (parameters), (argument names))
// The module's bridge and a host's routines are both made from these rows, so the two
// sides cannot disagree on a signature. Every routine returns an int32_t.
#define QVN_HOST_ROUTINES(X)                                                               \
  X(kNumberReader, number_reader, 0, 305, (qvn::NumberRequest * request), (request))       \
  X(kTranslate, translate, 0, 331, (char* text, int32_t length), (text, length))           \
  X(kInternalError, internal_error, 30, 4, (int32_t number, int32_t zero), (number, zero)) \
  X(kErrorReport, error_report, 30, 70, (int32_t message_set, int32_t message),            \
    (message_set, message))                                                                \
  X(kMessageFetch, message_fetch, 30, 74,                                                  \
    (char* area, int32_t capacity, int32_t message_set, int32_t message),                  \
    (area, capacity, message_set, message))                                                \
  X(kFormat, format, 30, 79, (char* area, int32_t size, const char* format_text, int32_t value), \
    (area, size, format_text, value))

// A routine's parameter list with the two numbers in front, as the entry receives it:
// QVN_WITH_NUMBERS (char* text, int32_t length).
#define QVN_WITH_NUMBERS(...) (uint32_t vector_number, uint32_t routine_number, __VA_ARGS__)

struct RoutineId {
  uint32_t vector;
  uint32_t routine;
};

#define QVN_ROUTINE_ID(id, name, vector, routine, params, args) \
  inline constexpr RoutineId id{vector, routine};
QVN_HOST_ROUTINES(QVN_ROUTINE_ID)
#undef QVN_ROUTINE_ID

// The type of each routine's vector entry: routine_entry::number_reader and so on.
namespace routine_entry {
#define QVN_ROUTINE_ENTRY(id, name, vector, routine, params, args) \
  using name = int32_t(QVN_BRIDGE_ABI*) QVN_WITH_NUMBERS params;
QVN_HOST_ROUTINES(QVN_ROUTINE_ENTRY)
#undef QVN_ROUTINE_ENTRY
}  // namespace routine_entry

// ---------------------------------------------------------------------------------
// The coordinate-system object: the part a host may read. The module allocates the
// record from the host's memory services and keeps fields of its own behind this part.

// One entry of a definition's parameter list, in a host block of its own.
struct ParamEntry {
  ParamEntry* next;
  uint8_t used;   // bit 0 set by every lookup that finds the entry, except presence tests
  char text[1];   // the entry's own copy, zero-ended; the block is as long as it needs
};
static_assert(offsetof(ParamEntry, used) == 4);
static_assert(offsetof(ParamEntry, text) == 5);

// One named grid of a grid-shift list, in a host block of its own. The module never
// reads grid files, so every record stays in the format "missing" with no shift table.
struct GridRecord {
  char* name;             // translated copy, held in the record's own block
  const char* file_name;  // always null: no file is ever looked for
  const char* format;     // always "missing"
  int32_t offset;         // position of the grid in its file; always 0
  void* table;            // shift table; always null
  GridRecord* next;       // further grid of the same file; always null
  GridRecord* child;      // finer grid inside this one; always null
};
static_assert(sizeof(GridRecord) == 28, "seven 32-bit fields");

struct CoordSystem;

struct XY {
  double x, y;
};

// One point through the projection; clears/sets cs->error; a failed point gives the
// missing value.
using PointOperation = XY (*)(XY point, CoordSystem* cs);
// Gives back the module's own parts of the object and the record itself; the
// parameter entries and the grid list stay with the host, which frees them.
using ReleaseOperation = void (*)(CoordSystem* cs);

enum DatumType : int32_t {
  kDatumUnknown = 0,
  kDatum3Param = 1,
  kDatum7Param = 2,
  kDatumGridShift = 3,
  kDatumWgs84 = 4,
};

struct CoordSystem {
  PointOperation forward;          // 0
  PointOperation inverse;          // 4: null when the projection has none
  PointOperation auxiliary;        // 8: never called
  ReleaseOperation release;        // 12
  int32_t description;             // 16: message number of the projection's description
  ParamEntry* params;              // 20
  int32_t over;                    // 24
  int32_t geoc;                    // 28
  int32_t is_geographic;           // 32
  int32_t is_geocentric;           // 36
  double a;                        // 40
  double a_defined;
  double es;
  double es_defined;
  double e;
  double ra;
  double one_es;
  double rone_es;
  double lon_0;
  double lat_0;
  double x_0;
  double y_0;
  double k_0;
  double to_meter;
  double from_meter;               // 152
  int32_t datum_type;              // 160
  double datum_params[7];          // kDatumParamsOffset below
  double prime_meridian;
  double lon_wrap_center;
  int32_t error;
  int32_t grid_count;
  GridRecord** grid_list;
};
static_assert(offsetof(CoordSystem, release) == 12);
static_assert(offsetof(CoordSystem, params) == 20);
static_assert(offsetof(CoordSystem, a) == 40);
static_assert(offsetof(CoordSystem, from_meter) == 152);
static_assert(offsetof(CoordSystem, datum_type) == 160);
// Behind the datum type the platforms differ: Windows aligns a double in a record to
// 8 bytes, System V i386 to 4.
#if defined(_WIN32)
inline constexpr size_t kDatumParamsOffset = 168;
#else
inline constexpr size_t kDatumParamsOffset = 164;
#endif
static_assert(offsetof(CoordSystem, datum_params) == kDatumParamsOffset);
static_assert(offsetof(CoordSystem, prime_meridian) == kDatumParamsOffset + 56);
static_assert(offsetof(CoordSystem, lon_wrap_center) == kDatumParamsOffset + 64);
static_assert(offsetof(CoordSystem, error) == kDatumParamsOffset + 72);
static_assert(offsetof(CoordSystem, grid_count) == kDatumParamsOffset + 76);
static_assert(offsetof(CoordSystem, grid_list) == kDatumParamsOffset + 80);

// The value the module writes for a value it refuses and for a point it cannot
// convert, and takes as a missing input: a NaN with the bytes
// 00 00 00 00 00 D1 FF FF, lowest address first.
inline constexpr double kMissingValue = std::bit_cast<double>(uint64_t{0xFFFFD10000000000});

// ---------------------------------------------------------------------------------
// The method table and the records that lead a host to it.

using CreateService = CoordSystem* (*)(const char* definition, int32_t* error);
// Converts count points in place, stride doubles apart; z may be null.
using TransformService = int32_t (*)(CoordSystem* src, CoordSystem* dst, int32_t count,
                                     int32_t stride, double* x, double* y, double* z);
using ReleaseService = void (*)();
struct MethodTable {
  CreateService create;        // slot 0
  TransformService transform;  // slot 1
  ReleaseService release;      // slot 2
};
static_assert(sizeof(MethodTable) == 12);

// The record handed to the method-table filler: the table's address at byte 8.
struct MethodTableHolder {
  uint32_t reserved[2];
  MethodTable* table;
};
static_assert(offsetof(MethodTableHolder, table) == 8);
using MethodTableFiller = int32_t (*)(MethodTableHolder* holder);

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

inline constexpr char kImageMarker[] = "QVN_Image_Information=";
inline constexpr uint32_t kImageMagic = 0xB0BDEBED;

// What mcn_main returns; the descriptor list it points to ends with a null.
struct ImageInformation {
  char marker[24];                          // kImageMarker, NUL NUL
  uint32_t magic;                           // 24: kImageMagic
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

// What tkvercn1 copies into the caller's 104-byte area.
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

// The module's two exports, as a host finds them by name.
inline constexpr char kMainExport[] = "mcn_main";
inline constexpr char kVersionExport[] = "tkvercn1";
using ModuleMain = const void* (*)(const HostContext* host, uint32_t unused);  // the ImageInformation
using ModuleVersion = int32_t (*)(void* area);  // copies a VersionRecord into the area

// ---------------------------------------------------------------------------------
// Error codes, as left in the create and transform holders. Each name says what the
// host's message text for the code says; the message is 90 + |code| in kMessageSet.

enum ErrorCode : int32_t {
  kOk = 0,
  kNoEntry = -1,
  kInitGiven = -2,
  kNoProj = -4,
  kUnknownProjection = -5,
  kEccentricityOne = -6,
  kUnknownUnit = -7,
  kBadBoolean = -8,
  kUnknownName = -9,              // datum or ellipsoid name
  kZeroReciprocalFlattening = -10,
  kBadRadius = -13,
  kCoordinateOutOfRange = -14,      // forward range test, geocentric conversion
  kMalformedAngle = -16,
  kNoConvergenceOrNoInverse = -17,  // an iteration, or a projected source without inverse
  kIsometricNoConvergence = -18,
  kSineBeyondOne = -19,
  kOutsideDomain = -20,
  kSymmetricParallels = -21,
  kBadLat1 = -22,
  kLat1Zero = -23,
  kBadLatTs = -24,
  kControlPointsCoincide = -25,
  kNoOProj = -26,
  kBadWOrM = -27,
  kBadLsat = -28,
  kBadPath = -29,
  kBadHeight = -30,
  kBadScaleFactor = -31,
  kDegenerateAzimuthPole = -32,
  kDegenerateTwoPoint = -33,
  kSphereNotAllowed = -34,
  kBadZone = -35,
  kUnknownOProj = -37,
  kGridShift = -38,
  kBadNOrM = -39,
  kBadN = -40,
  kLatMissing = -41,
  kBadLatPair = -42,
  kBadLat0Pconic = -43,
  kTooManyEntries = -44,
  kGeocentricSetup = -45,
  kBadPrimeMeridianOrCentralLatitude = -46,  // a prime meridian, or geos's lat_0 other than 0
  kBadSweep = -49,
  kBadNumber = -50,
  kBadProjectionParameter = -99,
  kNumberUnreadableOrNoLat0 = 50,  // shares message 140 with kBadNumber
  kCentralLatitudeZero = 51,
  kDomainError = 33,
  kRangeError = 34,
};

}  // namespace qvn
