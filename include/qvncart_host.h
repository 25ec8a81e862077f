// qvncart_host.h: the binary interface between the qvncart module and its host, in C
// (C99 or later, and C++). A host written in C includes this header alone; the C++
// header qvncart_host.hpp builds its names on these records and rows.
//
// The module is a 32-bit little-endian library: 4-byte words and pointers, 8-byte
// doubles. A host hands it a host context through the export `mcn_main` and gets the
// image-information record back; the record leads to the module descriptor, whose
// filler writes the method table (create, transform, release). The module calls back
// into the host only through the numbered host routines of QVN_HOST_ROUTINES, the
// memory services and the raise routine that the context names. Every offset that
// either side relies on is checked below when the header is compiled.
//
// Host routines take the vector and routine numbers in EAX and EDX. With GCC and clang
// in their GNU mode (mingw-w64 on Windows) the routine types say so (regparm(2)) and a
// routine gets the numbers as its first two parameters. Microsoft's compiler, and
// clang-cl with it, has no such convention: there the routine types are plain cdecl
// with the routine's own parameters, and a host that wants the numbers reads them with
// a small naked stub (QVN_BRIDGE_ABI below). The header uses no GNU extension outside
// a __GNUC__ guard, so that every compiler of a 32-bit host can read it.
#ifndef QVNCART_HOST_H
#define QVNCART_HOST_H

#include <stddef.h>
#include <stdint.h>

#if defined(__cplusplus)
#define QVN_STATIC_ASSERT(condition, why) static_assert(condition, why)
#elif defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L
#define QVN_STATIC_ASSERT(condition, why) _Static_assert(condition, why)
#elif defined(__GNUC__)
// C99: GCC and clang take C11's assertion as an extension.
#define QVN_STATIC_ASSERT(condition, why) __extension__ _Static_assert(condition, why)
#else
// C before C11 without GNU extensions (Microsoft's C without /std:c11): an array of
// negative size stops the compilation. Every true condition declares the same array,
// which C allows as often as it likes.
#define QVN_STATIC_ASSERT(condition, why) extern char qvn_static_assertion[(condition) ? 1 : -1]
#endif

QVN_STATIC_ASSERT(sizeof(void*) == 4, "the host records need 32-bit pointers");
QVN_STATIC_ASSERT(sizeof(double) == 8, "the host records hold 8-byte doubles");

// Host routines are reached with the vector and routine numbers in EAX and EDX; the
// routine's own arguments stay on the stack exactly as the caller pushed them, so a
// routine that ignores the numbers sees a plain cdecl call.
#if defined(__GNUC__)
// GCC and clang: regparm(2) takes the first two parameters from EAX and EDX, so a
// routine's entry is its parameter list with the numbers in front, QVN_WITH_NUMBERS.
#define QVN_BRIDGE_ABI __attribute__((regparm(2)))
#define QVN_ENTRY_PARAMETERS(params) QVN_WITH_NUMBERS params
#else
// Microsoft's compiler (and clang-cl, which leaves __GNUC__ undefined and follows it):
// an entry is a plain cdecl function of the routine's own parameters. It still
// receives the vector number in EAX and the routine number in EDX; a host that reads
// them does so in a naked stub that pushes them in front of the arguments and calls
// a cdecl routine of QVN_WITH_NUMBERS parameters (the guide's msvc-hosts.md shows one).
#define QVN_BRIDGE_ABI __cdecl
#define QVN_ENTRY_PARAMETERS(params) params
#endif

// ---------------------------------------------------------------------------------
// The host context and the records it leads to.

typedef void (*qvn_host_routine)(void);  // an entry of a host vector, type-erased
typedef qvn_host_routine* qvn_host_vector;  // routine r at byte offset 4*r

typedef struct qvn_memory_services qvn_memory_services;
typedef void* (*qvn_host_allocate)(qvn_memory_services* self, uint32_t size, uint32_t flags);
typedef void (*qvn_host_free)(qvn_memory_services* self, void* block, uint32_t zero, uint32_t four);

struct qvn_memory_services {
  qvn_host_allocate allocate;
  qvn_host_free free;
};
QVN_STATIC_ASSERT(offsetof(qvn_memory_services, allocate) == 0, "allocate");
QVN_STATIC_ASSERT(offsetof(qvn_memory_services, free) == 4, "free");

// The flags of every allocation the module asks for.
#define QVN_ALLOC_FLAGS 0x2006u

// Host record at context offset 16: the number-format handle sits at byte 144.
typedef struct qvn_number_format_holder {
  uint8_t reserved[144];
  uint32_t number_format;
} qvn_number_format_holder;
QVN_STATIC_ASSERT(offsetof(qvn_number_format_holder, number_format) == 144, "number_format");

// Translation-mode record: a non-zero word at byte 12 sends translations to the host.
typedef struct qvn_translation_mode {
  uint32_t reserved[3];
  uint32_t use_host_routine;
} qvn_translation_mode;
QVN_STATIC_ASSERT(offsetof(qvn_translation_mode, use_host_routine) == 12, "use_host_routine");

// Raise chain: context[328] -> first[744] -> second[96] -> cell -> routine. The
// routine does not return: it hands control back to the host.
typedef void (*qvn_host_raise)(uint32_t code, uint32_t zero, uint32_t argc, const uint32_t* argv);
typedef struct qvn_raise_second {
  uint8_t reserved[96];
  qvn_host_raise* cell;
} qvn_raise_second;
QVN_STATIC_ASSERT(offsetof(qvn_raise_second, cell) == 96, "cell");
typedef struct qvn_raise_first {
  uint8_t reserved[744];
  qvn_raise_second* second;
} qvn_raise_first;
QVN_STATIC_ASSERT(offsetof(qvn_raise_first, second) == 744, "second");

typedef struct qvn_host_context {
  qvn_host_vector* vectors;                // 0
  uint8_t* usage_flags;                    // 4: one byte per vector, set before each call
  uint32_t reserved_8[2];                  // 8
  qvn_number_format_holder* number_format; // 16
  qvn_memory_services* memory;             // 20
  const uint8_t* translation_table;        // 24: 256 bytes
  uint32_t reserved_28;                    // 28
  const uint8_t* char_class;               // 32: 256 bytes of the class bits below
  uint32_t reserved_36[4];                 // 36
  qvn_translation_mode* translation_mode;  // 52
  uint32_t reserved_56[68];                // 56
  qvn_raise_first* raise_chain;            // 328
} qvn_host_context;
QVN_STATIC_ASSERT(offsetof(qvn_host_context, vectors) == 0, "vectors");
QVN_STATIC_ASSERT(offsetof(qvn_host_context, usage_flags) == 4, "usage_flags");
QVN_STATIC_ASSERT(offsetof(qvn_host_context, number_format) == 16, "number_format");
QVN_STATIC_ASSERT(offsetof(qvn_host_context, memory) == 20, "memory");
QVN_STATIC_ASSERT(offsetof(qvn_host_context, translation_table) == 24, "translation_table");
QVN_STATIC_ASSERT(offsetof(qvn_host_context, char_class) == 32, "char_class");
QVN_STATIC_ASSERT(offsetof(qvn_host_context, translation_mode) == 52, "translation_mode");
QVN_STATIC_ASSERT(offsetof(qvn_host_context, raise_chain) == 328, "raise_chain");

// Character-class bits of the table at context offset 32. One row each:
//   X(C name, C++ name, bits)
#define QVN_CHAR_CLASSES(X)                                                             \
  X(QVN_CLASS_UPPER, kClassUpper, 1)                                                    \
  X(QVN_CLASS_LOWER, kClassLower, 2)                                                    \
  X(QVN_CLASS_DIGIT, kClassDigit, 4)                                                    \
  X(QVN_CLASS_SPACE, kClassSpace, 8)                                                    \
  X(QVN_CLASS_PUNCT, kClassPunct, 16)                                                   \
  X(QVN_CLASS_PRINTABLE, kClassPrintable, QVN_CLASS_UPPER | QVN_CLASS_LOWER | QVN_CLASS_DIGIT | QVN_CLASS_PUNCT)
#define QVN_C_ENUMERATOR(c_name, cxx_name, value) c_name = (value),
enum qvn_char_class { QVN_CHAR_CLASSES(QVN_C_ENUMERATOR) };

// The 56-byte request handed to the host number reader.
typedef struct qvn_number_request {
  int32_t count;          // 0: in: characters the host may read; out: characters used
  int32_t zero_4;         // 4
  const char* text;       // 8
  int32_t count_copy;     // 12
  double* result;         // 16
  uint32_t zero_20[3];    // 20
  uint32_t number_format; // 32
  uint32_t zero_36[5];    // 36
} qvn_number_request;
QVN_STATIC_ASSERT(sizeof(qvn_number_request) == 56, "number request size");
QVN_STATIC_ASSERT(offsetof(qvn_number_request, count) == 0, "count");
QVN_STATIC_ASSERT(offsetof(qvn_number_request, zero_4) == 4, "zero_4");
QVN_STATIC_ASSERT(offsetof(qvn_number_request, text) == 8, "text");
QVN_STATIC_ASSERT(offsetof(qvn_number_request, count_copy) == 12, "count_copy");
QVN_STATIC_ASSERT(offsetof(qvn_number_request, result) == 16, "result");
QVN_STATIC_ASSERT(offsetof(qvn_number_request, zero_20) == 20, "zero_20");
QVN_STATIC_ASSERT(offsetof(qvn_number_request, number_format) == 32, "number_format");
QVN_STATIC_ASSERT(offsetof(qvn_number_request, zero_36) == 36, "zero_36");

// System V style math-error record.
typedef struct qvn_math_error_record {
  int32_t kind;           // 1 domain, 2 singularity, 3 overflow, 4 underflow, 5 TLOSS, 6 PLOSS
  const char* name;       // 4
  double arg1;            // 8
  double arg2;            // 16
  double result;          // 24
} qvn_math_error_record;
QVN_STATIC_ASSERT(sizeof(qvn_math_error_record) == 32, "math error record size");
QVN_STATIC_ASSERT(offsetof(qvn_math_error_record, name) == 4, "name");
QVN_STATIC_ASSERT(offsetof(qvn_math_error_record, arg1) == 8, "arg1");
QVN_STATIC_ASSERT(offsetof(qvn_math_error_record, arg2) == 16, "arg2");
QVN_STATIC_ASSERT(offsetof(qvn_math_error_record, result) == 24, "result");

// The message set of the module's texts: the error texts of QVN_ERROR_CODES (91..141
// and 189) and the datum definitions (275..284). The message of an error code is
// QVN_MESSAGE_BASE + |code|. A projection's description number (the description of
// a qvn_coord_system, 141..272) is no message of this set, where 141 and 189 are error
// texts: it numbers a text of the host's projection descriptions, a message set of
// their own that the module never reads.
#define QVN_MESSAGE_SET 275u
#define QVN_MESSAGE_BASE 90

// The definitions of the named datums (+datum=NAME), which the host's message store
// holds under these messages of QVN_MESSAGE_SET. The module names no text of its own:
// it fetches the message into an area of QVN_DEFINITION_AREA bytes and takes the text
// as one more entry of the definition, a key=value without "+": towgs84 with three or
// seven shifts, or nadgrids with a grid list. A datum whose message has no text gets
// no shift. The texts are PROJ's definitions of these datums. One row each:
//   X(message, datum name, text)
#define QVN_DATUM_DEFINITIONS(X)                                          \
  X(275, "WGS84", "towgs84=0,0,0")                                       \
  X(276, "GGRS87", "towgs84=-199.87,74.79,246.62")                       \
  X(277, "NAD83", "towgs84=0,0,0")                                       \
  X(278, "NAD27", "nadgrids=@conus,@alaska,@ntv2_0.gsb,@ntv1_can.dat")   \
  X(279, "potsdam", "towgs84=598.1,73.7,418.2,0.202,0.045,-2.455,6.7")   \
  X(280, "carthage", "towgs84=-263.0,6.0,431.0")                         \
  X(281, "hermannskogel", "towgs84=577.326,90.129,463.919,5.137,1.474,5.297,2.4232") \
  X(282, "ire65", "towgs84=482.530,-130.596,564.557,-1.042,-0.214,-0.631,8.15")     \
  X(283, "nzgd49", "towgs84=59.47,-5.04,187.44,0.47,-0.1,1.024,-4.5993")             \
  X(284, "OSGB36", "towgs84=446.448,-125.157,542.060,0.1502,0.2470,0.8421,-20.4894")
#define QVN_DEFINITION_AREA 256

// ---------------------------------------------------------------------------------
// The host routines the module calls. One row each:
//   X(C++ id constant, name, vector, routine, (parameters), (argument names))
// The module's bridge and a host's routines are both made from these rows, so the two
// sides cannot disagree on a signature. Every routine returns an int32_t.
#define QVN_HOST_ROUTINES(X)                                                                \
  X(kNumberReader, number_reader, 0, 305, (qvn_number_request * request), (request))        \
  X(kTranslate, translate, 0, 331, (char* text, int32_t length), (text, length))            \
  X(kInternalError, internal_error, 30, 4, (int32_t number, int32_t zero), (number, zero))  \
  X(kErrorReport, error_report, 30, 70, (int32_t message_set, int32_t message),             \
    (message_set, message))                                                                 \
  X(kMessageFetch, message_fetch, 30, 74,                                                   \
    (char* area, int32_t capacity, int32_t message_set, int32_t message),                   \
    (area, capacity, message_set, message))                                                 \
  X(kFormat, format, 30, 79, (char* area, int32_t size, const char* format_text, int32_t value), \
    (area, size, format_text, value))

// A routine's parameter list with the two numbers in front, as a GNU-compiled entry
// receives it and as a Microsoft-compiled stub hands it on:
// QVN_WITH_NUMBERS (char* text, int32_t length).
#define QVN_WITH_NUMBERS(...) (uint32_t vector_number, uint32_t routine_number, __VA_ARGS__)

// Each routine's place, qvn_<name>_vector and qvn_<name>_routine: a host stores its
// routine at vectors[qvn_translate_vector][qvn_translate_routine].
#define QVN_C_ROUTINE_PLACE(id, name, vector, routine, params, args) \
  qvn_##name##_vector = (vector), qvn_##name##_routine = (routine),
enum qvn_routine_place { QVN_HOST_ROUTINES(QVN_C_ROUTINE_PLACE) };
#undef QVN_C_ROUTINE_PLACE

// The type of each routine's vector entry, qvn_<name>_entry.
#define QVN_C_ROUTINE_ENTRY(id, name, vector, routine, params, args) \
  typedef int32_t(QVN_BRIDGE_ABI* qvn_##name##_entry) QVN_ENTRY_PARAMETERS(params);
QVN_HOST_ROUTINES(QVN_C_ROUTINE_ENTRY)
#undef QVN_C_ROUTINE_ENTRY
#undef QVN_ENTRY_PARAMETERS

// ---------------------------------------------------------------------------------
// The coordinate-system object: the part a host may read. The module allocates the
// record from the host's memory services and keeps fields of its own behind this part.

// One entry of a definition's parameter list, in a host block of its own.
typedef struct qvn_param_entry {
  struct qvn_param_entry* next;
  uint8_t used;   // bit 0 set by every lookup that finds the entry, except presence tests
  char text[1];   // the entry's own copy, zero-ended; the block is as long as it needs
} qvn_param_entry;
QVN_STATIC_ASSERT(offsetof(qvn_param_entry, used) == 4, "used");
QVN_STATIC_ASSERT(offsetof(qvn_param_entry, text) == 5, "text");

// One named grid of a grid-shift list, in a host block of its own. The module never
// reads grid files, so every record stays in the format "missing" with no shift table.
typedef struct qvn_grid_record {
  char* name;             // translated copy, held in the record's own block
  const char* file_name;  // always null: no file is ever looked for
  const char* format;     // always "missing"
  int32_t offset;         // position of the grid in its file; always 0
  void* table;            // shift table; always null
  struct qvn_grid_record* next;   // further grid of the same file; always null
  struct qvn_grid_record* child;  // finer grid inside this one; always null
} qvn_grid_record;
QVN_STATIC_ASSERT(sizeof(qvn_grid_record) == 28, "seven 32-bit fields");

typedef struct qvn_coord_system qvn_coord_system;

typedef struct qvn_xy {
  double x, y;
} qvn_xy;

// One point through the projection; clears/sets cs->error; a failed point gives the
// missing value.
typedef qvn_xy (*qvn_point_operation)(qvn_xy point, qvn_coord_system* cs);
// Gives back the module's own parts of the object and the record itself; the
// parameter entries and the grid list stay with the host, which frees them.
typedef void (*qvn_release_operation)(qvn_coord_system* cs);

// The datum type of an object. One row each: X(C name, C++ name, value)
#define QVN_DATUM_TYPES(X)              \
  X(QVN_DATUM_UNKNOWN, kDatumUnknown, 0) \
  X(QVN_DATUM_3PARAM, kDatum3Param, 1)   \
  X(QVN_DATUM_7PARAM, kDatum7Param, 2)   \
  X(QVN_DATUM_GRID_SHIFT, kDatumGridShift, 3) \
  X(QVN_DATUM_WGS84, kDatumWgs84, 4)
enum qvn_datum_type { QVN_DATUM_TYPES(QVN_C_ENUMERATOR) };
#undef QVN_C_ENUMERATOR

struct qvn_coord_system {
  qvn_point_operation forward;     // 0
  qvn_point_operation inverse;     // 4: null when the projection has none
  qvn_point_operation auxiliary;   // 8: never called
  qvn_release_operation release;   // 12
  int32_t description;             // 16: number among the host's projection descriptions
  qvn_param_entry* params;         // 20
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
  int32_t datum_type;              // 160: a qvn_datum_type
  double datum_params[7];          // QVN_DATUM_PARAMS_OFFSET below
  double prime_meridian;
  double lon_wrap_center;
  int32_t error;
  int32_t grid_count;
  qvn_grid_record** grid_list;
};
QVN_STATIC_ASSERT(offsetof(qvn_coord_system, release) == 12, "release");
QVN_STATIC_ASSERT(offsetof(qvn_coord_system, description) == 16, "description");
QVN_STATIC_ASSERT(offsetof(qvn_coord_system, params) == 20, "params");
QVN_STATIC_ASSERT(offsetof(qvn_coord_system, is_geocentric) == 36, "is_geocentric");
QVN_STATIC_ASSERT(offsetof(qvn_coord_system, a) == 40, "a");
QVN_STATIC_ASSERT(offsetof(qvn_coord_system, from_meter) == 152, "from_meter");
QVN_STATIC_ASSERT(offsetof(qvn_coord_system, datum_type) == 160, "datum_type");
// Behind the datum type the platforms differ: Windows aligns a double in a record to
// 8 bytes, System V i386 to 4.
#if defined(_WIN32)
#define QVN_DATUM_PARAMS_OFFSET 168
#else
#define QVN_DATUM_PARAMS_OFFSET 164
#endif
QVN_STATIC_ASSERT(offsetof(qvn_coord_system, datum_params) == QVN_DATUM_PARAMS_OFFSET, "datum_params");
QVN_STATIC_ASSERT(offsetof(qvn_coord_system, prime_meridian) == QVN_DATUM_PARAMS_OFFSET + 56, "prime_meridian");
QVN_STATIC_ASSERT(offsetof(qvn_coord_system, lon_wrap_center) == QVN_DATUM_PARAMS_OFFSET + 64, "lon_wrap_center");
QVN_STATIC_ASSERT(offsetof(qvn_coord_system, error) == QVN_DATUM_PARAMS_OFFSET + 72, "error");
QVN_STATIC_ASSERT(offsetof(qvn_coord_system, grid_count) == QVN_DATUM_PARAMS_OFFSET + 76, "grid_count");
QVN_STATIC_ASSERT(offsetof(qvn_coord_system, grid_list) == QVN_DATUM_PARAMS_OFFSET + 80, "grid_list");

// The value the module writes for a value it refuses and for a point it cannot
// convert, and takes as a missing input: a NaN with the bytes
// 00 00 00 00 00 D1 FF FF, lowest address first.
#define QVN_MISSING_VALUE_BITS UINT64_C(0xFFFFD10000000000)

// ---------------------------------------------------------------------------------
// The method table and the records that lead a host to it.

typedef qvn_coord_system* (*qvn_create_service)(const char* definition, int32_t* error);
// Converts count points in place, stride doubles apart; z may be null.
typedef int32_t (*qvn_transform_service)(qvn_coord_system* src, qvn_coord_system* dst, int32_t count,
                                         int32_t stride, double* x, double* y, double* z);
typedef void (*qvn_release_service)(void);
typedef struct qvn_method_table {
  qvn_create_service create;        // slot 0
  qvn_transform_service transform;  // slot 1
  qvn_release_service release;      // slot 2
} qvn_method_table;
QVN_STATIC_ASSERT(sizeof(qvn_method_table) == 12, "three slots");
QVN_STATIC_ASSERT(offsetof(qvn_method_table, transform) == 4, "transform");
QVN_STATIC_ASSERT(offsetof(qvn_method_table, release) == 8, "release");

// The record handed to the method-table filler: the table's address at byte 8.
typedef struct qvn_method_table_holder {
  uint32_t reserved[2];
  qvn_method_table* table;
} qvn_method_table_holder;
QVN_STATIC_ASSERT(offsetof(qvn_method_table_holder, table) == 8, "table");
typedef int32_t (*qvn_method_table_filler)(qvn_method_table_holder* holder);

typedef struct qvn_module_descriptor {
  uint32_t word0;                   // 0xFFFF0000
  uint32_t word4;                   // 1024
  uint32_t word8;                   // 1024
  char name[8];                     // "qvncart ", no terminator
  qvn_method_table_filler filler;   // 20
  uint32_t word24;                  // 1
  uint32_t word28;                  // 9683
  uint32_t word32;                  // 0x2201E002
  uint32_t word36;                  // 15
  uint32_t zero40[2];
} qvn_module_descriptor;
QVN_STATIC_ASSERT(sizeof(qvn_module_descriptor) == 48, "module descriptor size");
QVN_STATIC_ASSERT(offsetof(qvn_module_descriptor, name) == 12, "name");
QVN_STATIC_ASSERT(offsetof(qvn_module_descriptor, filler) == 20, "filler");
QVN_STATIC_ASSERT(offsetof(qvn_module_descriptor, word24) == 24, "word24");
QVN_STATIC_ASSERT(offsetof(qvn_module_descriptor, word36) == 36, "word36");
QVN_STATIC_ASSERT(offsetof(qvn_module_descriptor, zero40) == 40, "zero40");

#define QVN_IMAGE_MARKER "QVN_Image_Information="
#define QVN_IMAGE_MAGIC 0xB0BDEBEDu

// What mcn_main returns; the descriptor list it points to ends with a null.
typedef struct qvn_image_information {
  char marker[24];                                  // QVN_IMAGE_MARKER, NUL NUL
  uint32_t magic;                                   // 24: QVN_IMAGE_MAGIC
  uint32_t eight;                                   // 28
  char release_short[6];                            // 32
  char release_full[20];                            // 38
  char release_date[26];                            // 58
  const qvn_module_descriptor* const* descriptors;  // 84
  const char* notice;                               // 88
  char three[4];                                    // 92: "001"
} qvn_image_information;
QVN_STATIC_ASSERT(sizeof(qvn_image_information) == 96, "image information size");
QVN_STATIC_ASSERT(offsetof(qvn_image_information, magic) == 24, "magic");
QVN_STATIC_ASSERT(offsetof(qvn_image_information, eight) == 28, "eight");
QVN_STATIC_ASSERT(offsetof(qvn_image_information, release_short) == 32, "release_short");
QVN_STATIC_ASSERT(offsetof(qvn_image_information, release_full) == 38, "release_full");
QVN_STATIC_ASSERT(offsetof(qvn_image_information, release_date) == 58, "release_date");
QVN_STATIC_ASSERT(offsetof(qvn_image_information, descriptors) == 84, "descriptors");
QVN_STATIC_ASSERT(offsetof(qvn_image_information, notice) == 88, "notice");
QVN_STATIC_ASSERT(offsetof(qvn_image_information, three) == 92, "three");

// What tkvercn1 copies into the caller's 104-byte area.
typedef struct qvn_version_record {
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
} qvn_version_record;
QVN_STATIC_ASSERT(sizeof(qvn_version_record) == 104, "version record size");
QVN_STATIC_ASSERT(offsetof(qvn_version_record, build_time) == 12, "build_time");
QVN_STATIC_ASSERT(offsetof(qvn_version_record, component) == 16, "component");
QVN_STATIC_ASSERT(offsetof(qvn_version_record, build_id) == 28, "build_id");
QVN_STATIC_ASSERT(offsetof(qvn_version_record, version) == 36, "version");
QVN_STATIC_ASSERT(offsetof(qvn_version_record, hotfix_slot) == 48, "hotfix_slot");
QVN_STATIC_ASSERT(offsetof(qvn_version_record, description_slot) == 56, "description_slot");
QVN_STATIC_ASSERT(offsetof(qvn_version_record, platform_tag) == 60, "platform_tag");
QVN_STATIC_ASSERT(offsetof(qvn_version_record, build_time_text) == 64, "build_time_text");
QVN_STATIC_ASSERT(offsetof(qvn_version_record, zero68) == 68, "zero68");

// The module's two exports, as a host finds them by name (both cdecl).
#define QVN_MAIN_EXPORT "mcn_main"
#define QVN_VERSION_EXPORT "tkvercn1"
typedef const void* (*qvn_module_main)(const qvn_host_context* host, uint32_t unused);  // a qvn_image_information
typedef int32_t (*qvn_module_version)(void* area);  // copies a qvn_version_record into the area

// ---------------------------------------------------------------------------------
// Error codes, as left in the create and transform holders. The create service
// reports a failure to the host as message QVN_MESSAGE_BASE + |code| of
// QVN_MESSAGE_SET. The one table of them, with two kinds of rows:
//   CODE(C name, C++ name, code, transient, text, what it means)
//   SPARE(code, transient, text)
// A SPARE row is a number between -1 and -50 that no failure gives: a caller's own
// value left in its error variable is still reported as its message, and the
// module's transient table holds an entry for it.
// - transient: 1 where a failing point of a transform of several points is marked as
//   missing and the call goes on, 0 where the failure ends the call; the module's
//   transient table is made of this column. 33 and 34 are the transform's own case:
//   whatever the column, they cost their point alone (see their rows).
// - text: the message's text in qvnhost, the host that the module's tests and tools
//   run in (a host keeps texts of its own), or NULL for none: 33, 34 and 50 share
//   their messages with -33, -34 and -50, whose texts serve for both.
#define QVN_ERROR_CODES(CODE, SPARE)                                                                \
  CODE(QVN_OK, kOk, 0, 0,                                                                           \
       NULL,                                                                                        \
       "no error")                                                                                  \
  CODE(QVN_NO_ENTRY, kNoEntry, -1, 0,                                                               \
       "definition has no entries",                                                                 \
       "the definition holds no entry (no \"+\" starts one)")                                       \
  CODE(QVN_INIT_GIVEN, kInitGiven, -2, 0,                                                           \
       "init files are not supported",                                                              \
       "an init entry is given: the module reads no initialisation files")                          \
  SPARE(-3, 0, "unassigned error number")                                                           \
  CODE(QVN_NO_PROJ, kNoProj, -4, 0,                                                                 \
       "definition has no proj entry",                                                              \
       "no proj entry")                                                                             \
  CODE(QVN_UNKNOWN_PROJECTION, kUnknownProjection, -5, 0,                                           \
       "unknown projection name",                                                                   \
       "the proj value is no projection of the module")                                             \
  CODE(QVN_ECCENTRICITY_ONE, kEccentricityOne, -6, 0,                                               \
       "eccentricity squared is one",                                                               \
       "the eccentricity squared is 1")                                                             \
  CODE(QVN_UNKNOWN_UNIT, kUnknownUnit, -7, 0,                                                       \
       "unknown unit name",                                                                         \
       "the units value names no unit")                                                             \
  CODE(QVN_BAD_BOOLEAN, kBadBoolean, -8, 0,                                                         \
       "boolean value is not true or false",                                                        \
       "a boolean entry's value is not empty and begins with none of T, t, F, f")                   \
  CODE(QVN_UNKNOWN_NAME, kUnknownName, -9, 0,                                                       \
       "unknown datum or ellipsoid name",                                                           \
       "the datum or ellps value names no datum or ellipsoid")                                      \
  CODE(QVN_ZERO_RECIPROCAL_FLATTENING, kZeroReciprocalFlattening, -10, 0,                           \
       "reciprocal flattening is zero",                                                             \
       "rf is 0")                                                                                   \
  SPARE(-11, 0, "unassigned error number")                                                          \
  SPARE(-12, 0, "unassigned error number")                                                          \
  CODE(QVN_BAD_RADIUS, kBadRadius, -13, 0,                                                          \
       "radius is not positive",                                                                    \
       "R is not greater than 0")                                                                   \
  CODE(QVN_COORDINATE_OUT_OF_RANGE, kCoordinateOutOfRange, -14, 1,                                  \
       "coordinate out of range",                                                                   \
       "a point is out of range: beyond a pole, a longitude beyond 10 radians, more than 90 "       \
       "degrees from a transverse Mercator's central meridian, or no geocentric conversion")        \
  SPARE(-15, 1, "unassigned error number")                                                          \
  CODE(QVN_MALFORMED_ANGLE, kMalformedAngle, -16, 0,                                                \
       "malformed angle",                                                                           \
       "an angle is malformed")                                                                     \
  CODE(QVN_NO_CONVERGENCE_OR_NO_INVERSE, kNoConvergenceOrNoInverse, -17, 1,                         \
       "iteration did not converge, or no inverse projection",                                      \
       "an inverse iteration does not converge, or the projected source has no inverse")            \
  CODE(QVN_ISOMETRIC_NO_CONVERGENCE, kIsometricNoConvergence, -18, 1,                               \
       "latitude iteration did not converge",                                                       \
       "the latitude from the isometric latitude does not converge")                                \
  CODE(QVN_SINE_BEYOND_ONE, kSineBeyondOne, -19, 1,                                                 \
       "sine argument beyond one",                                                                  \
       "an inverse sine met a value beyond 1 (clamped)")                                            \
  CODE(QVN_OUTSIDE_DOMAIN, kOutsideDomain, -20, 1,                                                  \
       "point outside the projection's domain",                                                     \
       "the point lies where the projection is undefined, or its iteration does not converge")      \
  CODE(QVN_SYMMETRIC_PARALLELS, kSymmetricParallels, -21, 0,                                        \
       "standard parallels are symmetric about the equator",                                        \
       "the standard parallels are symmetric about the equator")                                    \
  CODE(QVN_BAD_LAT_1, kBadLat1, -22, 0,                                                             \
       "lat_1 cannot be used",                                                                      \
       "lat_1 is unusable for the projection")                                                      \
  CODE(QVN_LAT_1_ZERO, kLat1Zero, -23, 0,                                                           \
       "lat_1 is zero",                                                                             \
       "lat_1 is 0")                                                                                \
  CODE(QVN_BAD_LAT_TS, kBadLatTs, -24, 0,                                                           \
       "lat_ts cannot be used",                                                                     \
       "lat_ts is unusable for the projection")                                                     \
  CODE(QVN_CONTROL_POINTS_COINCIDE, kControlPointsCoincide, -25, 0,                                 \
       "control points coincide",                                                                   \
       "two control points coincide")                                                               \
  CODE(QVN_NO_O_PROJ, kNoOProj, -26, 0,                                                             \
       "o_proj entry is missing",                                                                   \
       "no o_proj entry")                                                                           \
  CODE(QVN_BAD_W_OR_M, kBadWOrM, -27, 1,                                                            \
       "W or M is not positive",                                                                    \
       "W or M is not greater than 0")                                                              \
  CODE(QVN_BAD_LSAT, kBadLsat, -28, 0,                                                              \
       "lsat is out of range",                                                                      \
       "lsat is outside 1 to 5")                                                                    \
  CODE(QVN_BAD_PATH, kBadPath, -29, 0,                                                              \
       "path is out of range",                                                                      \
       "path is outside the range of its lsat")                                                     \
  CODE(QVN_BAD_HEIGHT, kBadHeight, -30, 0,                                                          \
       "height is not positive",                                                                    \
       "the height h is not greater than 0")                                                        \
  CODE(QVN_BAD_SCALE_FACTOR, kBadScaleFactor, -31, 0,                                               \
       "scale factor is not positive",                                                              \
       "the scale factor is not greater than 0")                                                    \
  CODE(QVN_DEGENERATE_AZIMUTH_POLE, kDegenerateAzimuthPole, -32, 0,                                 \
       "pole from azimuth is degenerate",                                                           \
       "the pole from an azimuth is degenerate")                                                    \
  CODE(QVN_DEGENERATE_TWO_POINT, kDegenerateTwoPoint, -33, 0,                                       \
       "two-point form is degenerate",                                                              \
       "the two-point form is degenerate")                                                          \
  CODE(QVN_SPHERE_NOT_ALLOWED, kSphereNotAllowed, -34, 0,                                           \
       "a sphere is not allowed here",                                                              \
       "the projection needs an ellipsoid, not a sphere")                                           \
  CODE(QVN_BAD_ZONE, kBadZone, -35, 0,                                                              \
       "zone is out of range",                                                                      \
       "zone is outside 1 to 60")                                                                   \
  SPARE(-36, 0, "unassigned error number")                                                          \
  CODE(QVN_UNKNOWN_O_PROJ, kUnknownOProj, -37, 0,                                                   \
       "o_proj names no projection",                                                                \
       "the o_proj value is no projection of the module")                                           \
  CODE(QVN_GRID_SHIFT, kGridShift, -38, 1,                                                          \
       "grid shift not available",                                                                  \
       "a grid shift is needed: the module reads no grid files")                                    \
  CODE(QVN_BAD_N_OR_M, kBadNOrM, -39, 0,                                                            \
       "n or m is not positive",                                                                    \
       "n or m is not greater than 0")                                                              \
  CODE(QVN_BAD_N, kBadN, -40, 0,                                                                    \
       "n is missing or out of range",                                                              \
       "n is absent, not greater than 0, or greater than 1")                                        \
  CODE(QVN_LAT_MISSING, kLatMissing, -41, 0,                                                        \
       "lat_1 or lat_2 is missing",                                                                 \
       "lat_1 or lat_2 is absent")                                                                  \
  CODE(QVN_BAD_LAT_PAIR, kBadLatPair, -42, 0,                                                       \
       "lat_1 and lat_2 cannot be used together",                                                   \
       "lat_1 and lat_2 coincide, or are symmetric about the equator")                              \
  CODE(QVN_BAD_LAT_0_PCONIC, kBadLat0Pconic, -43, 0,                                                \
       "lat_0 is too far from the mean parallel",                                                   \
       "lat_0 lies 90 degrees or more from the middle parallel")                                    \
  CODE(QVN_TOO_MANY_ENTRIES, kTooManyEntries, -44, 0,                                               \
       "definition has too many entries",                                                           \
       "more than 199 entries: left as -44 itself in the error variable, no message reported")      \
  CODE(QVN_GEOCENTRIC_SETUP, kGeocentricSetup, -45, 0,                                              \
       "geocentric conversion not possible",                                                        \
       "a geocentric side without z values, or a figure that gives no geocentric conversion")       \
  CODE(QVN_BAD_PRIME_MERIDIAN_OR_CENTRAL_LATITUDE, kBadPrimeMeridianOrCentralLatitude, -46, 0,      \
       "prime meridian or central latitude cannot be used",                                         \
       "the pm value is neither a prime meridian nor an angle, or a geos lat_0 is not 0")           \
  CODE(QVN_NO_SCRATCH_MEMORY, kNoScratchMemory, -47, 0,                                             \
       "host memory for the heights not available",                                                 \
       "a datum shift without z values needs zero heights of its own, and the host's memory "       \
       "services could not supply them")                                                            \
  CODE(QVN_UNHANDLED_FAILURE, kUnhandledFailure, -48, 0,                                            \
       "internal failure: the call was abandoned",                                                  \
       "a C++ exception reached a service's entry (from the dependency, or thrown by a host "       \
       "routine): the call ends there, with what it had taken left to the host's memory services")  \
  CODE(QVN_BAD_SWEEP, kBadSweep, -49, 0,                                                            \
       "sweep must be x or y",                                                                      \
       "sweep is neither x nor y")                                                                  \
  CODE(QVN_BAD_NUMBER, kBadNumber, -50, 0,                                                          \
       "number cannot be read, or lat_0 is missing",                                                \
       "a number cannot be read")                                                                   \
  CODE(QVN_BAD_PROJECTION_PARAMETER, kBadProjectionParameter, -99, 0,                               \
       "projection parameter n or m out of range",                                                  \
       "a shape parameter is out of range: fouc_s n outside 0 to 1, gn_sinu without both n and m")  \
  CODE(QVN_NUMBER_UNREADABLE_OR_NO_LAT_0, kNumberUnreadableOrNoLat0, 50, 0,                         \
       NULL,                                                                                        \
       "lcca without lat_0")                                                                        \
  CODE(QVN_CENTRAL_LATITUDE_ZERO, kCentralLatitudeZero, 51, 0,                                      \
       "central latitude is zero",                                                                  \
       "lcca with lat_0 = 0")                                                                       \
  CODE(QVN_DOMAIN_ERROR, kDomainError, 33, 0,                                                       \
       NULL,                                                                                        \
       "a projection step reports a domain error: the transform marks the point, even in a call "   \
       "of one point")                                                                              \
  CODE(QVN_RANGE_ERROR, kRangeError, 34, 0,                                                         \
       NULL,                                                                                        \
       "a projection step reports a range error: the transform marks the point, even in a call of " \
       "one point")

// The message number a code is reported as.
#define QVN_MESSAGE_OF(code) (QVN_MESSAGE_BASE + ((code) < 0 ? -(code) : (code)))

// A row kind that a use of the table leaves out: QVN_ERROR_CODES(name it, QVN_NO_ROW).
#define QVN_NO_ROW(...)
#define QVN_C_ERROR_CODE(c_name, cxx_name, code, transient, text, meaning) c_name = (code),
enum qvn_error_code { QVN_ERROR_CODES(QVN_C_ERROR_CODE, QVN_NO_ROW) };
#undef QVN_C_ERROR_CODE

#endif  // QVNCART_HOST_H
