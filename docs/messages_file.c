// messages_file: writes the texts that a host's message store must hold under
// QVN_MESSAGE_SET, from the rows of qvncart_host.h: the error texts of QVN_ERROR_CODES
// (spare codes included, since a caller's stray value is reported as its message) and
// the definitions of the named datums, one message a line in number order, as the
// number, a tab and the text:
//   messages_file > messages-275.txt
#include <stdio.h>
#include <stdlib.h>

#include "qvncart_host.h"

typedef struct message_row {
  int number;
  const char* text;
} message_row;

#define CODE_TEXT(c_name, cxx_name, code, transient, text, meaning) {QVN_MESSAGE_OF(code), text},
#define SPARE_TEXT(code, transient, text) {QVN_MESSAGE_OF(code), text},
#define DATUM_TEXT(message, datum, text) {message, text},
static const message_row rows[] = {QVN_ERROR_CODES(CODE_TEXT, SPARE_TEXT) QVN_DATUM_DEFINITIONS(DATUM_TEXT)};
#undef CODE_TEXT
#undef SPARE_TEXT
#undef DATUM_TEXT

#define COUNT(rows) (sizeof rows / sizeof rows[0])

static int by_number(const void* a, const void* b) {
  return ((const message_row*)a)->number - ((const message_row*)b)->number;
}

int main(void) {
  message_row sorted[COUNT(rows)];
  size_t i;
  int written = -1;
  for (i = 0; i < COUNT(rows); ++i) sorted[i] = rows[i];
  qsort(sorted, COUNT(sorted), sizeof sorted[0], by_number);
  // Codes that share a message share its one text: each number once. Success has none.
  for (i = 0; i < COUNT(sorted); ++i) {
    if (sorted[i].text == NULL || sorted[i].number == written) continue;
    printf("%d\t%s\n", sorted[i].number, sorted[i].text);
    written = sorted[i].number;
  }
  return ferror(stdout) ? 1 : 0;
}
