// example_host.c: a small host of the qvncart module in C99, written against
// qvncart_host.h alone. It keeps the message texts of the release's messages-275.txt,
// loads the module, hands it a host context, finds the method table, converts one
// point from geographic WGS84 to UTM zone 32 on the Potsdam datum (whose shift comes
// from the message texts), lands the raise of a point beyond the poles of an
// equal-area cylinder, and prints the module's release, the point, the raise and the
// blocks it gave back at its end:
//   example_host MODULE MESSAGES [LONGITUDE LATITUDE]   (degrees; default 10 52)
// Build: cc -std=c99 -I include example_host.c -ldl -lm (Linux, gcc -m32), or
//        i686-w64-mingw32-gcc -std=c99 -I include example_host.c (Windows).
// Its routines take the vector and routine numbers as GCC and clang pass them; with
// Microsoft's compiler a routine has its own parameters alone (msvc-hosts.md).
#include <fenv.h>
#include <locale.h>
#include <math.h>
#include <setjmp.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include "qvncart_host.h"

// ---------------------------------------------------------------------------------
// Memory services: zero-filled blocks, kept on a list so that the host can give back
// at its end what the module's objects still hold (the module never frees an object
// it returned; an object's own release operation frees only the module's part).

typedef struct block_header {
  struct block_header* previous;
  struct block_header* next;
  double align;  // the block behind the header is aligned for a double
} block_header;
static block_header live_blocks = {&live_blocks, &live_blocks, 0};
static long live_count;

static void* allocate(qvn_memory_services* self, uint32_t size, uint32_t flags) {
  block_header* header = calloc(1, sizeof *header + size);
  (void)self;
  (void)flags;  // always QVN_ALLOC_FLAGS
  if (header == NULL) return NULL;  // the module fails the call with every block given back
  header->next = live_blocks.next;
  header->previous = &live_blocks;
  live_blocks.next->previous = header;
  live_blocks.next = header;
  ++live_count;
  return header + 1;
}

static void release(qvn_memory_services* self, void* block, uint32_t zero, uint32_t four) {
  block_header* header = (block_header*)block - 1;
  (void)self;
  (void)zero;
  (void)four;
  header->previous->next = header->next;
  header->next->previous = header->previous;
  free(header);
  --live_count;
}

static void release_all_blocks(void) {
  while (live_blocks.next != &live_blocks) release(NULL, live_blocks.next + 1, 0, 4);
}

// ---------------------------------------------------------------------------------
// The host routines of QVN_HOST_ROUTINES, one function per row under the row's name.

// The longest decimal number at the start of the text: sign, digits, point, digits,
// and an exponent only when digits follow it; no hexadecimal, no inf or nan.
static int32_t decimal_length(const char* text, int32_t count) {
  int32_t i = 0, whole = 0, fraction = 0;
  if (i < count && (text[i] == '+' || text[i] == '-')) ++i;
  while (i < count && text[i] >= '0' && text[i] <= '9') ++i, ++whole;
  if (i < count && text[i] == '.') {
    int32_t j = i + 1;
    while (j < count && text[j] >= '0' && text[j] <= '9') ++j, ++fraction;
    if (whole + fraction > 0) i = j;
  }
  if (whole + fraction == 0) return 0;
  if (i < count && (text[i] == 'e' || text[i] == 'E')) {
    int32_t j = i + 1, exponent = 0;
    if (j < count && (text[j] == '+' || text[j] == '-')) ++j;
    while (j < count && text[j] >= '0' && text[j] <= '9') ++j, ++exponent;
    if (exponent > 0) i = j;
  }
  return i;
}

// Reads within request->count characters; 0 and the characters used, or a NaN and 1.
// strtod follows the process's locale and rounding mode, which a host may have set for
// its users: the point is given to it as the locale's decimal mark, and it reads
// rounding to nearest, with the caller's floating-point environment (its flags too)
// given back after it. A definition's number is then the same double in every host.
static int32_t QVN_BRIDGE_ABI number_reader QVN_WITH_NUMBERS(qvn_number_request* request) {
  char digits[512];
  const int32_t used = request->text == NULL ? 0 : decimal_length(request->text, request->count);
  (void)vector_number;
  (void)routine_number;
  if (used == 0 || used >= (int32_t)sizeof digits) {
    *request->result = NAN;
    request->count = 0;
    return 1;
  }
  const char* mark = localeconv()->decimal_point;
  size_t length = 0;
  for (int32_t i = 0; i < used; ++i) {
    const char* piece = request->text[i] == '.' ? mark : &request->text[i];
    const size_t piece_length = request->text[i] == '.' ? strlen(mark) : 1;
    if (length + piece_length >= sizeof digits) {
      *request->result = NAN;
      request->count = 0;
      return 1;
    }
    memcpy(digits + length, piece, piece_length);
    length += piece_length;
  }
  digits[length] = '\0';
  const int rounding = fegetround();
  fenv_t caller;
  feholdexcept(&caller);
  fesetround(FE_TONEAREST);
  *request->result = strtod(digits, NULL);
  fesetenv(&caller);
  fesetround(rounding);  // mingw's fesetenv gives back the x87 state alone, not SSE's rounding
  request->count = used;
  return 0;
}

// Names need no translation: this host's text encoding is the module's.
static int32_t QVN_BRIDGE_ABI translate QVN_WITH_NUMBERS(char* text, int32_t length) {
  (void)vector_number, (void)routine_number, (void)text, (void)length;
  return 0;
}

static int32_t QVN_BRIDGE_ABI internal_error QVN_WITH_NUMBERS(int32_t number, int32_t zero) {
  (void)vector_number, (void)routine_number, (void)zero;
  fprintf(stderr, "example_host: the module reports internal error %d\n", (int)number);
  return 0;
}

// ---------------------------------------------------------------------------------
// The message store of QVN_MESSAGE_SET: the texts of messages-275.txt, one message a
// line as its number, a tab and its text. Without them a named datum has no shift.

#define MESSAGES 512
#define MESSAGE_LENGTH 256
static struct {
  int32_t number;
  char text[MESSAGE_LENGTH];
} messages[MESSAGES];
static int message_count;

static int read_messages(const char* path) {
  char line[MESSAGE_LENGTH + 16];
  FILE* file = fopen(path, "r");
  if (file == NULL) return 0;
  while (message_count < MESSAGES && fgets(line, sizeof line, file) != NULL) {
    char* tab = strchr(line, '\t');
    if (tab == NULL) continue;
    tab[strcspn(tab, "\r\n")] = '\0';
    messages[message_count].number = (int32_t)strtol(line, NULL, 10);
    strncpy(messages[message_count].text, tab + 1, MESSAGE_LENGTH - 1);
    ++message_count;
  }
  fclose(file);
  return message_count > 0;
}

static const char* message_text(int32_t message_set, int32_t message) {
  int i;
  if (message_set != (int32_t)QVN_MESSAGE_SET) return "";
  for (i = 0; i < message_count; ++i)
    if (messages[i].number == message) return messages[i].text;
  return "";
}

static int32_t QVN_BRIDGE_ABI error_report QVN_WITH_NUMBERS(int32_t message_set, int32_t message) {
  (void)vector_number, (void)routine_number;
  fprintf(stderr, "example_host: definition refused: %s (message %d)\n", message_text(message_set, message),
          (int)message);
  return 0;
}

// The length of the text, below the capacity; the module ends it with a NUL there.
static int32_t QVN_BRIDGE_ABI message_fetch QVN_WITH_NUMBERS(char* area, int32_t capacity, int32_t message_set,
                                                             int32_t message) {
  const char* text = message_text(message_set, message);
  int32_t length = (int32_t)strlen(text);
  (void)vector_number, (void)routine_number;
  if (capacity <= 0) return 0;
  if (length > capacity - 1) length = capacity - 1;
  memcpy(area, text, (size_t)length);
  return length;
}

// Only %d (the one integer) and %% are conversions.
static int32_t QVN_BRIDGE_ABI format QVN_WITH_NUMBERS(char* area, int32_t size, const char* format_text,
                                                      int32_t value) {
  int32_t length = 0;
  const char* p;
  (void)vector_number, (void)routine_number;
  if (size <= 0) return 0;
  for (p = format_text; *p != '\0' && length < size - 1; ++p) {
    if (p[0] == '%' && p[1] == 'd') {
      char number[16];
      int32_t i;
      snprintf(number, sizeof number, "%d", (int)value);
      for (i = 0; number[i] != '\0' && length < size - 1; ++i) area[length++] = number[i];
      ++p;
    } else {
      area[length++] = *p;
      if (p[0] == '%' && p[1] == '%') ++p;
    }
  }
  area[length] = '\0';
  return length;
}

// A vector entry that the module should never reach.
static void unexpected(void) {
  fprintf(stderr, "example_host: the module called a host routine this host does not offer\n");
  abort();
}

// The raise routine must not return to the module: it jumps back to where this
// thread called the service. Each thread has its own landing, since calls on several
// threads may raise at once: a slot of the thread's own storage (TlsAlloc on Windows,
// which needs no thread library beside the program) holds the landing of the call in
// progress.
typedef struct landing {
  jmp_buf here;
  volatile uint32_t code;  // the exception code of the raise, written after the setjmp
} landing;
#if defined(_WIN32)
static DWORD landing_slot = TLS_OUT_OF_INDEXES;
static int make_landing_slot(void) { return (landing_slot = TlsAlloc()) != TLS_OUT_OF_INDEXES; }
static landing* current_landing(void) { return (landing*)TlsGetValue(landing_slot); }
static void set_landing(landing* l) { TlsSetValue(landing_slot, l); }
#else
static __thread landing* thread_landing;  // GCC's and clang's thread-local storage
static int make_landing_slot(void) { return 1; }
static landing* current_landing(void) { return thread_landing; }
static void set_landing(landing* l) { thread_landing = l; }
#endif

static void raise_routine(uint32_t code, uint32_t zero, uint32_t argc, const uint32_t* argv) {
  landing* l = current_landing();
  (void)zero, (void)argc, (void)argv;
  if (l == NULL) abort();  // a raise outside a service call: a fault of this host
  l->code = code;
  longjmp(l->here, 1);
}

// The transform service with this thread's landing set: its result, or -1 after a
// raise, whose code goes to *raised (0 when none); the call is then abandoned.
// Nothing of this frame changes between setjmp and the jump but volatile variables.
static int32_t guarded_transform(qvn_transform_service transform, qvn_coord_system* source,
                                 qvn_coord_system* destination, int32_t count, double* x, double* y,
                                 uint32_t* raised) {
  landing here;
  landing* volatile outer = current_landing();
  volatile int32_t result = -1;
  here.code = 0;
  if (setjmp(here.here) == 0) {
    set_landing(&here);
    result = transform(source, destination, count, 1, x, y, NULL);
  }
  set_landing(outer);
  *raised = here.code;
  return result;
}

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

static uint8_t c_locale_class(int c) {
  if (c >= 'A' && c <= 'Z') return QVN_CLASS_UPPER;
  if (c >= 'a' && c <= 'z') return QVN_CLASS_LOWER;
  if (c >= '0' && c <= '9') return QVN_CLASS_DIGIT;
  if (c == ' ' || (c >= '\t' && c <= '\r')) return QVN_CLASS_SPACE;
  if (c > ' ' && c < 0x7F) return QVN_CLASS_PUNCT;
  return 0;
}

static void make_context(void) {
  int i;
  for (i = 0; i < VECTOR_LENGTH; ++i) vector_0[i] = vector_30[i] = unexpected;
  vectors[0] = vector_0;
  vectors[30] = vector_30;
  // Each routine at its place, through its entry type so that the compiler checks
  // the signature against the row.
#define PLACE_ROUTINE(id, name, vector, routine, params, args) \
  {                                                            \
    const qvn_##name##_entry entry = name;                     \
    vectors[vector][routine] = (qvn_host_routine)entry;        \
  }
  QVN_HOST_ROUTINES(PLACE_ROUTINE)
#undef PLACE_ROUTINE
  for (i = 0; i < 256; ++i) {
    translation_table[i] = (uint8_t)i;
    char_class[i] = c_locale_class(i);
  }
  number_format.number_format = 1;
  raise_second.cell = &raise_cell;
  raise_first.second = &raise_second;
  context.vectors = vectors;
  context.usage_flags = usage_flags;
  context.number_format = &number_format;
  context.memory = &memory;
  context.translation_table = translation_table;
  context.char_class = char_class;
  context.translation_mode = NULL;  // the module translates with the table
  context.raise_chain = &raise_first;
}

// ---------------------------------------------------------------------------------
// Loading the module and finding its exports.

typedef struct module_exports {
  qvn_module_main main;
  qvn_module_version version;
} module_exports;

static int load_module(const char* path, module_exports* exports) {
#if defined(_WIN32)
  HMODULE module = LoadLibraryA(path);
  FARPROC main_address, version_address;
  if (module == NULL) return 0;
  main_address = GetProcAddress(module, QVN_MAIN_EXPORT);
  version_address = GetProcAddress(module, QVN_VERSION_EXPORT);
#else
  void* module = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  void *main_address, *version_address;
  if (module == NULL) return 0;
  main_address = dlsym(module, QVN_MAIN_EXPORT);
  version_address = dlsym(module, QVN_VERSION_EXPORT);
#endif
  // An export's address becomes the function's type by copying: ISO C converts no
  // object pointer to a function pointer, and the cast would mix signatures.
  memcpy(&exports->main, &main_address, sizeof main_address);
  memcpy(&exports->version, &version_address, sizeof version_address);
  return exports->main != NULL && exports->version != NULL;
}

int main(int argc, char** argv) {
  const double degree = 3.14159265358979323846 / 180;
  module_exports exports;
  const qvn_image_information* image;
  qvn_version_record version;
  qvn_method_table methods = {NULL, NULL, NULL};
  qvn_method_table_holder holder = {{0, 0}, NULL};
  qvn_coord_system *geographic, *utm, *cylinder, *on_sphere;
  int32_t error, result;
  uint32_t raised;
  double x = argc > 4 ? atof(argv[3]) : 10, y = argc > 4 ? atof(argv[4]) : 52;
  double beyond_x = 0, beyond_y = 6363886;  // metres north of the equal-area cylinder's top
  long held;

  if (argc < 3 || !read_messages(argv[2]) || !make_landing_slot() || !load_module(argv[1], &exports)) {
    fprintf(stderr, "usage: example_host MODULE MESSAGES [LONGITUDE LATITUDE]: no messages in %s, or no module "
            "with %s and %s\n", argc < 3 ? "(none)" : argv[2], QVN_MAIN_EXPORT, QVN_VERSION_EXPORT);
    return 2;
  }
  make_context();
  image = (const qvn_image_information*)exports.main(&context, 0);
  if (image == NULL || strcmp(image->marker, QVN_IMAGE_MARKER) != 0 || image->magic != QVN_IMAGE_MAGIC ||
      image->descriptors == NULL || image->descriptors[0] == NULL) {
    fprintf(stderr, "example_host: %s returned no image-information record\n", QVN_MAIN_EXPORT);
    return 2;
  }
  holder.table = &methods;
  if (image->descriptors[0]->filler(&holder) != 0 || methods.create == NULL || methods.transform == NULL) {
    fprintf(stderr, "example_host: the method table stayed incomplete\n");
    return 2;
  }
  exports.version(&version);
  printf("qvncart %s\n", version.release_full);

  // The create service reads the error variable on entry: it must hold 0 each time.
  error = 0;
  geographic = methods.create("+proj=latlong +datum=WGS84", &error);
  error = 0;
  utm = geographic == NULL ? NULL : methods.create("+proj=utm +zone=32 +datum=potsdam", &error);
  if (utm == NULL) {
    fprintf(stderr, "example_host: definition refused with code %d\n", (int)error);
    return 1;
  }
  x *= degree;  // geographic coordinates go in as radians
  y *= degree;
  result = guarded_transform(methods.transform, geographic, utm, 1, &x, &y, &raised);
  if (result != 0) {
    fprintf(stderr, "example_host: transform failed with code %d (raise %#lx)\n", (int)result,
            (unsigned long)raised);
    return 1;
  }
  printf("%.2f\t%.2f\n", x, y);

  // A point north of the cylinder's top: its inverse raises an invalid operation,
  // which lands here, and the call is abandoned.
  error = 0;
  cylinder = methods.create("+proj=cea +ellps=WGS84", &error);
  error = 0;
  on_sphere = cylinder == NULL ? NULL : methods.create("+proj=latlong +ellps=WGS84", &error);
  if (on_sphere == NULL) {
    fprintf(stderr, "example_host: definition refused with code %d\n", (int)error);
    return 1;
  }
  result = guarded_transform(methods.transform, cylinder, on_sphere, 1, &beyond_x, &beyond_y, &raised);
  printf("raise %#lx landed, result %d\n", (unsigned long)raised, (int)result);

  // Each object's own release operation frees the module's part of it; the entries
  // of its parameter list stay host memory, which the host gives back at its end.
  geographic->release(geographic);
  utm->release(utm);
  cylinder->release(cylinder);
  on_sphere->release(on_sphere);
  held = live_count;
  release_all_blocks();
  printf("%ld blocks held at the end, %ld left after giving them back\n", held, live_count);
  return 0;
}
