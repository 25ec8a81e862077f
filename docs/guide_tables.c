// guide_tables: writes the host integration guide with its tables made from the rows
// of qvncart_host.h, so that the guide and the interface cannot disagree:
//   guide_tables < docs/host-integration.md > host-integration.md
// A line that begins with "<!-- table: host routines" becomes the table of
// QVN_HOST_ROUTINES, one that begins with "<!-- table: error codes" the table of
// QVN_ERROR_CODES with each code's message number, its text and transient flag, and
// one that begins with "<!-- table: datum definitions" the table of
// QVN_DATUM_DEFINITIONS; every other line is copied.
#include <stdio.h>
#include <string.h>

#include "qvncart_host.h"

typedef struct routine_row {
  const char* name;
  int vector, routine;
  const char* parameters;
} routine_row;
#define ROUTINE_ROW(id, name, vector, routine, params, args) {#name, vector, routine, #params},
static const routine_row routines[] = {QVN_HOST_ROUTINES(ROUTINE_ROW)};
#undef ROUTINE_ROW

typedef struct code_row {
  const char* c_name;
  const char* cxx_name;
  int code, transient, message;
  const char *text, *meaning;
} code_row;
#define CODE_ROW(c_name, cxx_name, code, transient, text, meaning) \
  {#c_name, #cxx_name, code, transient, QVN_MESSAGE_OF(code), text, meaning},
static const code_row codes[] = {QVN_ERROR_CODES(CODE_ROW, QVN_NO_ROW)};
#undef CODE_ROW

typedef struct datum_row {
  int message;
  const char *datum, *text;
} datum_row;
#define DATUM_ROW(message, datum, text) {message, datum, text},
static const datum_row datums[] = {QVN_DATUM_DEFINITIONS(DATUM_ROW)};
#undef DATUM_ROW

#define COUNT(rows) (sizeof rows / sizeof rows[0])

static void routine_table(void) {
  size_t i;
  puts("| Vector | Routine | Name | Entry type | Parameters after the two numbers |");
  puts("|---:|---:|---|---|---|");
  for (i = 0; i < COUNT(routines); ++i)
    printf("| %d | %d | %s | `qvn_%s_entry` | `%s` |\n", routines[i].vector, routines[i].routine, routines[i].name,
           routines[i].name, routines[i].parameters);
}

// Code 0 is success and has no message.
static void code_table(void) {
  size_t i;
  puts("| Code | C name | C++ name | Message | Its text | Transient | Meaning |");
  puts("|---:|---|---|---:|---|---|---|");
  for (i = 0; i < COUNT(codes); ++i) {
    if (codes[i].code == 0) continue;
    printf("| %d | `%s` | `qvn::%s` | %d | %s | %s | %s |\n", codes[i].code, codes[i].c_name, codes[i].cxx_name,
           codes[i].message, codes[i].text, codes[i].transient ? "yes" : "no", codes[i].meaning);
  }
}

static void datum_table(void) {
  size_t i;
  puts("| Message | Datum | Text the host keeps under it |");
  puts("|---:|---|---|");
  for (i = 0; i < COUNT(datums); ++i) printf("| %d | `%s` | `%s` |\n", datums[i].message, datums[i].datum, datums[i].text);
}

int main(void) {
  static const struct {
    const char* marker;
    void (*write)(void);
  } tables[] = {{"<!-- table: host routines", routine_table},
                {"<!-- table: error codes", code_table},
                {"<!-- table: datum definitions", datum_table}};
  char line[4096];
  int written[COUNT(tables)] = {0};
  size_t t;
  while (fgets(line, sizeof line, stdin) != NULL) {
    int table = -1;
    for (t = 0; t < COUNT(tables); ++t)
      if (strncmp(line, tables[t].marker, strlen(tables[t].marker)) == 0) table = (int)t;
    if (table < 0) {
      fputs(line, stdout);
      continue;
    }
    tables[table].write();
    written[table] = 1;
  }
  for (t = 0; t < COUNT(tables); ++t)
    if (!written[t]) {
      fprintf(stderr, "guide_tables: the guide has no line \"%s\"\n", tables[t].marker);
      return 1;
    }
  return ferror(stdout) ? 1 : 0;
}
