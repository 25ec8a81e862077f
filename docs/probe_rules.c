// probe_rules: writes the probe's page with its table of rules made from the rows of
// qvnprobe.h, so that the page and the probe cannot disagree:
//   probe_rules < docs/probe.md > probe.md
// The line that begins with "<!-- table: probe rules" becomes the table of
// QVNPROBE_RULES; every other line is copied.
#include <stdio.h>
#include <string.h>

#include "qvnprobe.h"

typedef struct rule_row {
  const char* name;
  const char* text;
} rule_row;
#define RULE_ROW(id, name, text) {name, text},
static const rule_row rules[] = {QVNPROBE_RULES(RULE_ROW)};
#undef RULE_ROW

int main(void) {
  static const char marker[] = "<!-- table: probe rules";
  char line[4096];
  int written = 0;
  size_t i;
  while (fgets(line, sizeof line, stdin) != NULL) {
    if (strncmp(line, marker, strlen(marker)) != 0) {
      fputs(line, stdout);
      continue;
    }
    puts("| Rule | What the host must do |");
    puts("|---|---|");
    for (i = 0; i < sizeof rules / sizeof rules[0]; ++i) printf("| `%s` | %s |\n", rules[i].name, rules[i].text);
    written = 1;
  }
  if (!written) {
    fprintf(stderr, "probe_rules: the page has no line \"%s\"\n", marker);
    return 1;
  }
  return ferror(stdout) ? 1 : 0;
}
