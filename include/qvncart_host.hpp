// qvncart_host.hpp: the module's host interface for C++, in namespace qvn. The
// records, routine rows, method table and error codes are those of the C header
// qvncart_host.h (whose offsets it checks); this header gives them their C++ names
// and adds the constants that C++ can compute at compile time. It needs C++17 (inline
// variables) and a compiler with __builtin_bit_cast, the builtin under C++20's
// std::bit_cast, which GCC from 11, clang from 9 and Microsoft's compiler from 19.26
// (Visual Studio 2019 16.6) have in C++17 too.
#pragma once

#include <cstddef>
#include <cstdint>

#include "qvncart_host.h"

namespace qvn {

// ---------------------------------------------------------------------------------
// The host context and the records it leads to.

using HostRoutine = qvn_host_routine;
using HostVector = qvn_host_vector;
using MemoryServices = qvn_memory_services;
using HostAllocate = qvn_host_allocate;
using HostFree = qvn_host_free;
inline constexpr uint32_t kAllocFlags = QVN_ALLOC_FLAGS;
using NumberFormatHolder = qvn_number_format_holder;
using TranslationMode = qvn_translation_mode;
using HostRaise = qvn_host_raise;
using RaiseSecond = qvn_raise_second;
using RaiseFirst = qvn_raise_first;
using HostContext = qvn_host_context;

#define QVN_CXX_CONSTANT(c_name, cxx_name, value) inline constexpr uint8_t cxx_name = c_name;
QVN_CHAR_CLASSES(QVN_CXX_CONSTANT)
#undef QVN_CXX_CONSTANT

using NumberRequest = qvn_number_request;
using MathErrorRecord = qvn_math_error_record;
inline constexpr uint32_t kMessageSet = QVN_MESSAGE_SET;
// The named datums' definitions that the host's message store holds
// (QVN_DATUM_DEFINITIONS), and the area the module fetches each into.
struct DatumDefinition {
  int32_t message;
  const char* datum;
  const char* text;
};
#define QVN_CXX_DATUM_DEFINITION(message, datum, text) DatumDefinition{message, datum, text},
inline constexpr DatumDefinition kDatumDefinitions[] = {QVN_DATUM_DEFINITIONS(QVN_CXX_DATUM_DEFINITION)};
#undef QVN_CXX_DATUM_DEFINITION
inline constexpr int32_t kDefinitionArea = QVN_DEFINITION_AREA;
// |code|, without the overflow of negating the most negative int.
constexpr uint32_t code_magnitude_of(int32_t code) {
  return code < 0 ? 0u - static_cast<uint32_t>(code) : static_cast<uint32_t>(code);
}
// The message number under which a failure's code is reported in kMessageSet.
constexpr int32_t message_of_code(int32_t code) {
  return static_cast<int32_t>(QVN_MESSAGE_BASE + code_magnitude_of(code));
}

// ---------------------------------------------------------------------------------
// The host routines the module calls (QVN_HOST_ROUTINES): the place of each as a
// constant named by its row, kNumberReader and so on, and the type of its vector
// entry, routine_entry::number_reader and so on.

struct RoutineId {
  uint32_t vector;
  uint32_t routine;
};

#define QVN_ROUTINE_ID(id, name, vector, routine, params, args) \
  inline constexpr RoutineId id{qvn_##name##_vector, qvn_##name##_routine};
QVN_HOST_ROUTINES(QVN_ROUTINE_ID)
#undef QVN_ROUTINE_ID

namespace routine_entry {
#define QVN_ROUTINE_ENTRY(id, name, vector, routine, params, args) using name = qvn_##name##_entry;
QVN_HOST_ROUTINES(QVN_ROUTINE_ENTRY)
#undef QVN_ROUTINE_ENTRY
}  // namespace routine_entry

// ---------------------------------------------------------------------------------
// The coordinate-system object: the part a host may read.

using ParamEntry = qvn_param_entry;
using GridRecord = qvn_grid_record;
using CoordSystem = qvn_coord_system;
using XY = qvn_xy;
using PointOperation = qvn_point_operation;
using ReleaseOperation = qvn_release_operation;

#define QVN_CXX_ENUMERATOR(c_name, cxx_name, value) cxx_name = c_name,
enum DatumType : int32_t { QVN_DATUM_TYPES(QVN_CXX_ENUMERATOR) };

inline constexpr size_t kDatumParamsOffset = QVN_DATUM_PARAMS_OFFSET;
// The builtin rather than std::bit_cast, so that C++17 hosts have the constant too.
inline constexpr double kMissingValue = __builtin_bit_cast(double, QVN_MISSING_VALUE_BITS);

// ---------------------------------------------------------------------------------
// The method table and the records that lead a host to it.

using CreateService = qvn_create_service;
using TransformService = qvn_transform_service;
using ReleaseService = qvn_release_service;
using MethodTable = qvn_method_table;
using MethodTableHolder = qvn_method_table_holder;
using MethodTableFiller = qvn_method_table_filler;
using ModuleDescriptor = qvn_module_descriptor;
inline constexpr char kImageMarker[] = QVN_IMAGE_MARKER;
inline constexpr uint32_t kImageMagic = QVN_IMAGE_MAGIC;
using ImageInformation = qvn_image_information;
using VersionRecord = qvn_version_record;

inline constexpr char kMainExport[] = QVN_MAIN_EXPORT;
inline constexpr char kVersionExport[] = QVN_VERSION_EXPORT;
using ModuleMain = qvn_module_main;
using ModuleVersion = qvn_module_version;

// ---------------------------------------------------------------------------------
// Error codes (QVN_ERROR_CODES), each under the C++ name of its row.

#define QVN_CXX_ERROR_CODE(c_name, cxx_name, code, transient, text, meaning) \
  QVN_CXX_ENUMERATOR(c_name, cxx_name, code)
enum ErrorCode : int32_t { QVN_ERROR_CODES(QVN_CXX_ERROR_CODE, QVN_NO_ROW) };
#undef QVN_CXX_ERROR_CODE
#undef QVN_CXX_ENUMERATOR

}  // namespace qvn
