/* PROJ as most of its users run it: a 64-bit program built with the machine's own
 * compiler and linked with Debian's amd64 libproj (SSE2 arithmetic, glibc's libm).
 * The i386 tests ask it for PROJ's answers over a pipe, one request per line, every
 * double written as the 16 hex digits of its bits so that it crosses exactly:
 *
 *   v                     -> v <pointer bytes> <PROJ version> <file of PROJ's library>
 *   c <definition>        -> c <id> <has inverse 0|1>    or    r <proj_context_errno>
 *   t <id> <1|-1> <n>     then n lines "<x> <y> <z> <t>"
 *                         -> n lines "<x> <y> <z> <t> <proj_errno of that point>"
 *   d <id>                (no answer) the operation is destroyed
 *
 * It ends at the end of its input. Each operation has a context of its own, with
 * PROJ's log silenced, so that a refusal's number is that creation's; the error number
 * is reset before each point, so each point's number is that point's own. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <inttypes.h>
#include <proj.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { kMaxOperations = 4096 };

static PJ* operations[kMaxOperations];
static PJ_CONTEXT* contexts[kMaxOperations];

static void quiet(void* data, int level, const char* message) {
  (void)data, (void)level, (void)message;
}

static double read_double(char** cursor) {
  const uint64_t bits = strtoull(*cursor, cursor, 16);
  double value;
  memcpy(&value, &bits, sizeof value);
  return value;
}

static void write_double(double value) {
  uint64_t bits;
  memcpy(&bits, &value, sizeof bits);
  printf("%016" PRIx64 " ", bits);
}

static int find_slot(void) {
  for (int id = 0; id < kMaxOperations; ++id)
    if (operations[id] == NULL) return id;
  return -1;
}

static PJ* operation_of(long id) {
  return id >= 0 && id < kMaxOperations ? operations[id] : NULL;
}

/* One request; 0 when the input ends or makes no sense. */
static int serve(char** line, size_t* size) {
  ssize_t length = getline(line, size, stdin);
  if (length <= 0) return 0;
  if ((*line)[length - 1] == '\n') (*line)[--length] = '\0';
  char* text = *line;
  char* cursor = text + (length >= 2 ? 2 : length);
  switch (text[0]) {
    case 'v': {
      Dl_info library;
      if (dladdr((void*)proj_info, &library) == 0) return 0;
      printf("v %d %s %s\n", (int)sizeof(void*), proj_info().version, library.dli_fname);
      break;
    }
    case 'c': {
      const int id = find_slot();
      if (id < 0) return 0;
      PJ_CONTEXT* context = proj_context_create();
      if (context == NULL) return 0;
      proj_log_func(context, NULL, quiet);
      PJ* operation = proj_create(context, cursor);
      if (operation == NULL) {
        printf("r %d\n", proj_context_errno(context));
        proj_context_destroy(context);
        break;
      }
      operations[id] = operation;
      contexts[id] = context;
      printf("c %d %d\n", id, proj_pj_info(operation).has_inverse ? 1 : 0);
      break;
    }
    case 't': {
      const long id = strtol(cursor, &cursor, 10);
      const long direction = strtol(cursor, &cursor, 10);
      const long count = strtol(cursor, &cursor, 10);
      PJ* operation = operation_of(id);
      if (operation == NULL || (direction != PJ_FWD && direction != PJ_INV) || count < 0) return 0;
      for (long i = 0; i < count; ++i) {
        if (getline(line, size, stdin) <= 0) return 0;
        cursor = *line;
        PJ_COORD point;
        for (int k = 0; k < 4; ++k) point.v[k] = read_double(&cursor);
        proj_errno_reset(operation);
        const PJ_COORD answer = proj_trans(operation, (PJ_DIRECTION)direction, point);
        for (int k = 0; k < 4; ++k) write_double(answer.v[k]);
        printf("%d\n", proj_errno(operation));
      }
      break;
    }
    case 'd': {
      const long id = strtol(cursor, NULL, 10);
      PJ* operation = operation_of(id);
      if (operation == NULL) return 0;
      proj_destroy(operation);
      proj_context_destroy(contexts[id]);
      operations[id] = NULL;
      contexts[id] = NULL;
      return 1;  /* nothing to answer */
    }
    default:
      return 0;
  }
  return fflush(stdout) == 0;
}

int main(void) {
  char* line = NULL;
  size_t size = 0;
  while (serve(&line, &size)) {
  }
  free(line);
  for (int id = 0; id < kMaxOperations; ++id) {
    proj_destroy(operations[id]);
    if (contexts[id] != NULL) proj_context_destroy(contexts[id]);
  }
  return 0;
}
