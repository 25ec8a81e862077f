// The command line of qvnconv, in the manner of cs2cs:
//   qvnconv [options] <source definition> +to <destination definition> [file ...]
//   qvnconv [options] <source CRS> <destination CRS> [file ...]
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "angle_text.hpp"
#include "number_format.hpp"

namespace qvnconv {

struct Options {
  std::string source;        // the +key=value words before +to, joined by blanks
  std::string destination;   // the words after +to
  std::vector<std::string> files;  // empty: standard input; "-" is standard input too
  std::optional<NumberFormat> number_format;  // -f: every number, degrees as decimals
  DmsStyle dms;              // -w N / -W N
  bool inverse = false;      // -I: destination to source
  bool latitude_first_in = false;   // -r
  bool latitude_first_out = false;  // -s
  bool echo = false;         // -E
  bool help = false;         // -h
  std::string module_path;   // --module PATH; empty: found next to the program
  int threads = 0;           // --threads N: batches converted side by side; 0: one per core, up to 8
  bool strict = false;       // --strict: a grid-shift datum, which the module leaves out, is an error
  bool lenient = false;      // --lenient: a value not read whole is a warning, not a refusal
  bool verbose = false;      // -v: print both definitions as the module holds them
  char control = '#';        // -t c: a line starting with c passes through unchanged
  std::string error_text = "*\t*";  // -e text: what a point that cannot be converted prints
  std::optional<char> list;  // -l (all: 'a'), -lp, -lP, -le, -lu, -ld, -lm: print a table of the module's
  std::string list_id;       // -l=ID: print one projection identifier with its description
  bool version = false;      // --version

  // Help, the version or a list: the run converts nothing, so no definitions are needed.
  bool answers_without_conversion() const { return help || version || list || !list_id.empty(); }
};

// Empty optional and a one-line reason when the arguments do not make a command.
std::optional<Options> parse_arguments(const std::vector<std::string>& args, std::string& error);

// What -h prints: the forms of the command, every option with its help, the exit status
// and examples.
std::string usage();

}  // namespace qvnconv
