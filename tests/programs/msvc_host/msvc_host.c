// msvc_host.c: a host of the qvncart module as Microsoft's compiler builds one: clang
// in its MSVC mode, without GNU extensions, linked by lld-link with KERNEL32.dll and
// msvcrt.dll alone. It converts the example host's point and prints the same two lines
// (the module's release and the point), and its error report is reached through the
// naked stub of the page msvc-hosts.md, which the build takes from the page: a refused
// definition must come with the vector and routine numbers that the stub read from
// EAX and EDX.
//   msvc_host MODULE
#include <stddef.h>
#include <stdint.h>

#include "qvncart_host.h"

// What the host takes from Windows and the C runtime, declared here since the build
// has neither Microsoft's SDK headers nor its C runtime, only the two DLLs' exports.
__declspec(dllimport) void* __stdcall LoadLibraryA(const char* path);
__declspec(dllimport) qvn_host_routine __stdcall GetProcAddress(void* module, const char* name);
__declspec(dllimport) int __cdecl __getmainargs(int* argc, char*** argv, char*** environment, int expand,
                                                int* startup);
__declspec(dllimport) void* __cdecl calloc(size_t count, size_t size);
__declspec(dllimport) void __cdecl free(void* block);
__declspec(dllimport) double __cdecl strtod(const char* text, char** end);
__declspec(dllimport) void* __cdecl memcpy(void* to, const void* from, size_t size);
__declspec(dllimport) int __cdecl strcmp(const char* a, const char* b);
__declspec(dllimport) int __cdecl printf(const char* format, ...);
__declspec(dllimport) __declspec(noreturn) void __cdecl exit(int status);

// The compiler's mark of a program that uses floating point; the C runtime's start-up
// code, which this host goes without, would define it.
int _fltused = 1;

// The blocks that the module's objects keep end with the process.
static void* allocate(qvn_memory_services* self, uint32_t size, uint32_t flags) {
  (void)self, (void)flags;
  return calloc(1, size);
}

static void release(qvn_memory_services* self, void* block, uint32_t zero, uint32_t four) {
  (void)self, (void)zero, (void)four;
  free(block);
}

// The routines that ignore the vector and routine numbers are plain cdecl functions of
// their own parameters.

// A decimal number of sign, digits, point and exponent: strtod reads the longest one
// among the characters that can belong to it, so no hexadecimal, infinity or NaN.
static int decimal_character(char c) {
  return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E';
}

static int32_t __cdecl number_reader(qvn_number_request* request) {
  static const uint64_t no_number = QVN_MISSING_VALUE_BITS;  // a NaN
  char digits[512], *end = digits;
  int32_t length = 0;
  while (length < request->count && decimal_character(request->text[length])) ++length;
  if (length < (int32_t)sizeof digits) {  // a longer run is no number
    memcpy(digits, request->text, (size_t)length);
    digits[length] = '\0';
    *request->result = strtod(digits, &end);
  }
  request->count = (int32_t)(end - digits);
  if (request->count > 0) return 0;
  memcpy(request->result, &no_number, sizeof no_number);
  return 1;
}

// No message texts: a named datum comes without its shift.
static int32_t __cdecl message_fetch(char* area, int32_t capacity, int32_t message_set, int32_t message) {
  (void)area, (void)capacity, (void)message_set, (void)message;
  return 0;
}

static void unexpected(void) {
  printf("msvc_host: the module called a host routine this host does not offer\n");
  exit(3);
}

static void raise_routine(uint32_t code, uint32_t zero, uint32_t argc, const uint32_t* argv) {
  (void)zero, (void)argc, (void)argv;
  printf("msvc_host: floating-point exception %#lx raised\n", (unsigned long)code);
  exit(3);
}

// The error report, through the page's stub: the numbers and arguments of the last call.
typedef struct error_report_call {
  uint32_t vector_number, routine_number;
  int32_t message_set, message;
} error_report_call;
static error_report_call last_report;

int32_t __cdecl error_report_numbered QVN_WITH_NUMBERS(int32_t message_set, int32_t message) {
  const error_report_call call = {vector_number, routine_number, message_set, message};
  last_report = call;
  return 0;
}

int32_t __cdecl error_report(int32_t message_set, int32_t message);  // the page's stub

// ---------------------------------------------------------------------------------
// The host context.

#define VECTOR_LENGTH 512
static qvn_host_routine vector_0[VECTOR_LENGTH], vector_30[VECTOR_LENGTH];
static qvn_host_vector vectors[31];
static uint8_t usage_flags[31];
static qvn_number_format_holder number_format;
static qvn_memory_services memory = {allocate, release};
static uint8_t translation_table[256], char_class[256];
static qvn_host_raise raise_cell = raise_routine;
static qvn_raise_second raise_second;
static qvn_raise_first raise_first;
static qvn_host_context context;

static uint8_t character_class(int c) {
  if (c >= 'A' && c <= 'Z') return QVN_CLASS_UPPER;
  if (c >= 'a' && c <= 'z') return QVN_CLASS_LOWER;
  if (c >= '0' && c <= '9') return QVN_CLASS_DIGIT;
  if (c == ' ' || (c >= '\t' && c <= '\r')) return QVN_CLASS_SPACE;
  return c > ' ' && c < 0x7F ? QVN_CLASS_PUNCT : 0;
}

// A routine goes to its place through its entry type, so that the compiler checks its
// signature against the routine's row.
#define PLACE_ROUTINE(name)                                            \
  {                                                                    \
    const qvn_##name##_entry entry = name;                             \
    vectors[qvn_##name##_vector][qvn_##name##_routine] = (qvn_host_routine)entry; \
  }

static void make_context(void) {
  int i;
  for (i = 0; i < VECTOR_LENGTH; ++i) vector_0[i] = vector_30[i] = unexpected;
  vectors[0] = vector_0;
  vectors[30] = vector_30;
  PLACE_ROUTINE(number_reader)
  PLACE_ROUTINE(message_fetch)
  PLACE_ROUTINE(error_report)
  for (i = 0; i < 256; ++i) {
    translation_table[i] = (uint8_t)i;
    char_class[i] = character_class(i);
  }
  raise_second.cell = &raise_cell;
  raise_first.second = &raise_second;
  context.vectors = vectors;
  context.usage_flags = usage_flags;
  context.number_format = &number_format;
  context.memory = &memory;
  context.translation_table = translation_table;
  context.char_class = char_class;
  context.raise_chain = &raise_first;
}

// ---------------------------------------------------------------------------------

static int fail(const char* what) {
  printf("msvc_host: %s\n", what);
  return 1;
}

static int run(int argc, char** argv) {
  const double degree = 3.14159265358979323846 / 180;
  void* module = argc == 2 ? LoadLibraryA(argv[1]) : NULL;
  qvn_module_main module_main;
  qvn_module_version module_version;
  const qvn_image_information* image;
  qvn_version_record version;
  qvn_method_table methods = {NULL, NULL, NULL};
  qvn_method_table_holder holder = {{0, 0}, NULL};
  qvn_coord_system *geographic, *utm;
  int32_t error = 0;
  double x = 10 * degree, y = 52 * degree;

  if (module == NULL) return fail("usage: msvc_host MODULE");
  module_main = (qvn_module_main)GetProcAddress(module, QVN_MAIN_EXPORT);
  module_version = (qvn_module_version)GetProcAddress(module, QVN_VERSION_EXPORT);
  if (module_main == NULL || module_version == NULL) return fail("the module lacks its exports");
  make_context();
  image = (const qvn_image_information*)module_main(&context, 0);
  if (image == NULL || strcmp(image->marker, QVN_IMAGE_MARKER) != 0 || image->descriptors[0] == NULL)
    return fail("no image-information record");
  holder.table = &methods;
  if (image->descriptors[0]->filler(&holder) != 0 || methods.create == NULL) return fail("no method table");
  module_version(&version);
  printf("qvncart %s\n", version.release_full);

  // A refused definition: its report must reach the routine with its numbers.
  if (methods.create("+proj=utm +zone=61 +ellps=WGS84", &error) != NULL || error == 0)
    return fail("zone 61 was not refused");
  if (last_report.vector_number != qvn_error_report_vector || last_report.routine_number != qvn_error_report_routine ||
      last_report.message_set != QVN_MESSAGE_SET ||
      last_report.message != QVN_MESSAGE_BASE + (error < 0 ? -error : error))
    return fail("the error report came without its numbers or arguments");

  error = 0;
  geographic = methods.create("+proj=latlong +ellps=WGS84 +towgs84=0,0,0", &error);
  utm = geographic == NULL ? NULL : methods.create("+proj=utm +zone=32 +ellps=WGS84 +towgs84=0,0,0", &error);
  if (utm == NULL) return fail("a definition was refused");
  if (methods.transform(geographic, utm, 1, 1, &x, &y, NULL) != 0) return fail("the transform failed");
  printf("%.2f\t%.2f\n", x, y);
  geographic->release(geographic);
  utm->release(utm);
  return 0;
}

// The program's entry, in place of the C runtime's start-up code.
void __cdecl host_start(void) {
  int argc, startup = 0;
  char **argv, **environment;
  __getmainargs(&argc, &argv, &environment, 0, &startup);
  exit(run(argc, argv));
}
