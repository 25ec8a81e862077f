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

// What the command line asks for. The options that set these fields, their forms and
// their help texts are the table in options.cpp.
struct Options {
  std::string source;        // the +key=value words before +to, joined by blanks, or one CRS
  std::string destination;   // the words after +to, or the second CRS
  std::vector<std::string> files;  // empty: standard input; "-" is standard input too
  std::optional<NumberFormat> number_format;  // none: the default notation, angles in DMS
  DmsStyle dms;
  bool inverse = false;      // from the destination to the source
  bool latitude_first_in = false;
  bool latitude_first_out = false;
  bool echo = false;
  bool help = false;
  std::string module_path;   // empty: $QVNCART_SO, else found next to the program
  int threads = 0;           // batches converted side by side; 0: one per core, up to 8
  bool strict = false;       // what the module leaves out is an error, and so is an answer unlike cs2cs's
  // Which points are converted by PROJ as cs2cs converts them too, and compared.
  enum class Comparison { kSample, kEvery, kOff };
  Comparison comparison = Comparison::kSample;
  bool lenient = false;      // a value not read whole is a warning, not a refusal
  bool verbose = false;      // print both definitions as the module holds them
  char control = '#';        // a line starting with it passes through unchanged
  std::string error_text = "*\t*";  // what a point that cannot be converted prints
  std::optional<char> list;  // print the module's table p, P, e, u, d or m; 'a': all of them
  std::string list_id;       // print one projection identifier with its description
  bool version = false;

  // Help, the version or a list: the run converts nothing, so no definitions are needed.
  bool answers_without_conversion() const { return help || version || list || !list_id.empty(); }
};

// Empty optional and a one-line reason when the arguments do not make a command.
std::optional<Options> parse_arguments(const std::vector<std::string>& args, std::string& error);

// What -h prints: the forms of the command, every option with its help, the exit status
// and examples.
std::string usage();

}  // namespace qvnconv
