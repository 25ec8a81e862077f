#include "options.hpp"

#include <algorithm>
#include <charconv>
#include <string_view>

#include <proj.h>

#include "crs_definition.hpp"
#include "lists.hpp"

namespace qvnconv {
namespace {

constexpr int kMaxThreads = 64;
constexpr int kMaxDecimals = 17;
constexpr size_t kUsageWidth = 90;  // the help texts are wrapped to this many columns

// How an option takes its value.
enum class Takes {
  kNothing,      // a flag; flags of one letter may share a word (-rs)
  kValue,        // in the same word or as the next one: -w5, -w 5, --threads=2, --threads 2
  kJoinedValue,  // only right after the name in the same word, maybe empty: -l, -lp, -l=utm
};

struct OptionRow {
  const char* name;
  Takes takes;
  const char* argument;  // the value as the usage text names it
  std::string help;
  std::string needs;     // what the value must be, said when it is missing or refused
  bool (*set)(Options&, const std::string& value);  // false: the value is refused
};

bool read_whole_int(const std::string& text, int low, int high, int& value) {
  int read = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), read);
  if (ec != std::errc() || end != text.data() + text.size() || read < low || read > high) return false;
  value = read;
  return true;
}

template <bool Options::*flag>
bool turn_on(Options& options, const std::string&) {
  options.*flag = true;
  return true;
}

bool set_format(Options& options, const std::string& value) {
  options.number_format = NumberFormat::from_printf(value);
  return options.number_format.has_value();
}

bool set_decimals(Options& options, const std::string& value) {
  int decimals = 0;
  if (!read_whole_int(value, 0, kMaxDecimals, decimals)) return false;
  options.number_format = NumberFormat::from_printf("%." + std::to_string(decimals) + "f");
  return true;
}

// -w drops the trailing zeros of the seconds, -W keeps every field at its full width.
template <bool fixed_width>
bool set_seconds_digits(Options& options, const std::string& value) {
  options.dms.fixed_width = fixed_width;
  return read_whole_int(value, 0, kMaxSecondsDigits, options.dms.digits);
}

bool set_control(Options& options, const std::string& value) {
  if (value.size() != 1) return false;
  options.control = value[0];
  return true;
}

bool set_error_text(Options& options, const std::string& value) {
  options.error_text = value;
  return true;
}

bool set_module_path(Options& options, const std::string& value) {
  options.module_path = value;
  return true;
}

bool set_threads(Options& options, const std::string& value) {
  return read_whole_int(value, 1, kMaxThreads, options.threads);
}

// -l alone lists every table (as -la does), -lp and the like one of them.
bool set_list(Options& options, const std::string& value) {
  if (value.empty()) options.list = 'a';
  else if (value.size() == 1 && (value[0] == 'a' || is_list_letter(value[0]))) options.list = value[0];
  else return false;
  return true;
}

template <Options::Comparison comparison>
bool set_comparison(Options& options, const std::string&) {
  options.comparison = comparison;
  return true;
}

bool set_list_id(Options& options, const std::string& value) {
  options.list_id = value;
  return !value.empty();
}

// Every option of the command line, in the order the usage text shows them.
const OptionRow kOptions[] = {
    {"-f", Takes::kValue, "FORMAT", "printf format for every output number (e.g. %.9f); degrees as decimals",
     "a printf format with one floating-point conversion, such as %.9f", set_format},
    {"-d", Takes::kValue, "N", "N decimals for every output number (as -f %.Nf)",
     "a number of decimals from 0 to " + std::to_string(kMaxDecimals), set_decimals},
    {"-w", Takes::kValue, "N",
     "N digits (0-" + std::to_string(kMaxSecondsDigits) + ") for the seconds of geographic output, no trailing zeros",
     "a number of digits from 0 to " + std::to_string(kMaxSecondsDigits), set_seconds_digits<false>},
    {"-W", Takes::kValue, "N", "N digits for the seconds, fixed width with leading and trailing zeros",
     "a number of digits from 0 to " + std::to_string(kMaxSecondsDigits), set_seconds_digits<true>},
    {"-I", Takes::kNothing, "", "convert from the destination to the source", "", turn_on<&Options::inverse>},
    {"-r", Takes::kNothing, "", "input has latitude (y) first", "", turn_on<&Options::latitude_first_in>},
    {"-s", Takes::kNothing, "", "output has latitude (y) first", "", turn_on<&Options::latitude_first_out>},
    {"-E", Takes::kNothing, "", "echo the input coordinates before the result", "", turn_on<&Options::echo>},
    {"-t", Takes::kValue, "C", "lines starting with C pass through unchanged (default #)", "one character",
     set_control},
    {"-e", Takes::kValue, "TEXT", "what a point that cannot be converted prints instead of its x and y", "a text",
     set_error_text},
    {"-v", Takes::kNothing, "", "print both definitions as the module holds them, unused entries marked", "",
     turn_on<&Options::verbose>},
    {"-l", Takes::kJoinedValue, "[X]",
     "list what the module knows: -lp projections, -lP with their keys, -le ellipsoids, -lu units, -ld datums, "
     "-lm prime meridians, -l all of them",
     "one of p, P, e, u, d, m after it (-lp), or nothing", set_list},
    {"-l=", Takes::kJoinedValue, "ID", "one projection identifier with its keys, as -lP lists it",
     "a projection identifier", set_list_id},
    {"-h", Takes::kNothing, "", "this text", "", turn_on<&Options::help>},
    {"--help", Takes::kNothing, "", "this text, as -h", "", turn_on<&Options::help>},
    {"--version", Takes::kNothing, "", "qvnconv's version and the module's release", "", turn_on<&Options::version>},
    {"--module", Takes::kValue, "PATH",
     std::string("the ") + QVNCONV_MODULE_FILE + " to load (default: $QVNCART_SO, else next to qvnconv)",
     "a path", set_module_path},
    {"--threads", Takes::kValue, "N",
     "convert N batches side by side, 1 to " + std::to_string(kMaxThreads) + " (default: one per core, up to 8)",
     "a number from 1 to " + std::to_string(kMaxThreads), set_threads},
    {"--strict", Takes::kNothing, "",
     "refuse a grid-shift datum, +geoidgrids or a vertical CRS (the module applies no grid shift), and end with "
     "status 1 when an answer differs from cs2cs's",
     "", turn_on<&Options::strict>},
    {"--compare", Takes::kNothing, "",
     "check every point against cs2cs's answer (by default the first thousand and then one in a thousand)", "",
     set_comparison<Options::Comparison::kEvery>},
    {"--no-compare", Takes::kNothing, "", "check no point against cs2cs's answer", "",
     set_comparison<Options::Comparison::kOff>},
    {"--lenient", Takes::kNothing, "",
     "convert with a value that is not read whole (+lat_0=46,5 as 46), warned about, instead of refusing the "
     "definition",
     "", turn_on<&Options::lenient>},
};

#define QVNCONV_TEXT_OF(value) #value
#define QVNCONV_TEXT(value) QVNCONV_TEXT_OF(value)
constexpr const char* kUsageHead =
    "Usage: qvnconv [options] <source definition> +to <destination definition> [file ...]\n"
    "  or:  qvnconv [options] <source CRS> <destination CRS> [file ...]\n"
    "Converts the points of the files (or standard input) from the source coordinate system to\n"
    "the destination, each given as +key=value words or as one CRS that PROJ's database knows\n"
    "(EPSG:31467, urn:ogc:def:crs:EPSG::4326, WKT), through the qvncart module.\n"
    "A CRS is read from PROJ's database, a proj.db of PROJ " QVNCONV_TEXT(PROJ_VERSION_MAJOR) ": on Linux\n"
    "Debian's PROJ finds its own; qvnconv.exe reads the one in the folder that PROJ_DATA names.\n"
    "Input lines: x y [z] [text]; geographic input in degrees (10.5, 10d30'15\"E, 52d22.5'N).\n";

constexpr const char* kUsageTail =
    "Entries that the module does not use, and grid-shift datums, are warned about on stderr.\n"
    "PROJ converts a sample of the points as cs2cs does; an answer that differs by more than\n"
    "1 mm, or fails in one of the two only, is said once at the end, with its reason.\n"
    "Exit status: 0 done; 1 a line held no coordinates, a file could not be read, points\n"
    "failed with a code, the output could not be written, or with --strict an answer differs\n"
    "from cs2cs's; 2 a usage error, a refused definition (also one with a value not read\n"
    "whole), or with --strict a grid-shift datum, +geoidgrids or a vertical CRS.\n"
    // (a blank line before the heading and after each example, so that the manual page
    // made from this text has them as a section, each apart)
    "\n"
    "Examples:\n"
    "  echo 10 52 | qvnconv +proj=latlong +datum=WGS84 +to +proj=utm +zone=32 +datum=WGS84\n\n"
    "  qvnconv -I -f %.6f +proj=latlong +datum=WGS84 +to +proj=robin +datum=WGS84 points.txt\n\n"
    "  qvnconv -r -s +proj=latlong +datum=WGS84 +to +proj=latlong +datum=potsdam < places.txt\n\n"
    "  echo 52.3 9 | qvnconv EPSG:4326 EPSG:31467\n\n"
    "  qvnconv -lp\n";

// A long option (--threads, --threads=2) and one with a joined value (-lp, -l=utm) are
// read from the whole word; the others are letters that may share a word.
bool read_as_word(const OptionRow& row) { return row.name[1] == '-' || row.takes == Takes::kJoinedValue; }

// How the option is written in the usage text: -f FORMAT, -l[X], -l=ID.
std::string usage_form(const OptionRow& row) {
  if (row.takes == Takes::kValue) return std::string(row.name) + " " + row.argument;
  return std::string(row.name) + row.argument;
}

struct WordMatch {
  const OptionRow* row = nullptr;
  std::optional<std::string> value;  // none: the next word holds it, if the option takes one
};

// The option that a whole word names. The longest name before a joined value wins, so
// that -l=utm is read as -l= with utm, not as -l with =utm.
WordMatch match_word(const std::string& word) {
  WordMatch best;
  size_t best_length = 0;
  for (const OptionRow& row : kOptions) {
    if (!read_as_word(row)) continue;
    if (row.takes != Takes::kJoinedValue && word == row.name) return {&row, std::nullopt};
    if (row.takes == Takes::kNothing) continue;
    const std::string before_value = row.takes == Takes::kJoinedValue ? row.name : std::string(row.name) + "=";
    if (word.rfind(before_value, 0) == 0 && before_value.size() > best_length) {
      best = {&row, word.substr(before_value.size())};
      best_length = before_value.size();
    }
  }
  return best;
}

const OptionRow* letter_option(char letter) {
  for (const OptionRow& row : kOptions)
    if (!read_as_word(row) && row.name[1] == letter) return &row;
  return nullptr;
}

// Sets what the row sets; a value that is not in the option's word is the next word.
bool apply(const OptionRow& row, std::optional<std::string> value, const std::vector<std::string>& args, size_t& i,
           Options& options, std::string& error) {
  if (row.takes == Takes::kValue && !value && i + 1 < args.size()) value = args[++i];
  const bool missing = row.takes == Takes::kValue && !value;
  if (!missing && row.set(options, value.value_or(""))) return true;
  error = std::string(row.name) + " needs " + row.needs;
  return false;
}

// Reads the option word args[i], and the next word when that holds its value.
bool read_option_word(const std::vector<std::string>& args, size_t& i, Options& options, std::string& error) {
  const std::string& word = args[i];
  const WordMatch match = match_word(word);
  if (match.row != nullptr) return apply(*match.row, match.value, args, i, options, error);
  if (word[1] == '-') return error = "unknown option " + word, false;
  // Letters up to the first that takes a value, which is the rest of the word or the next
  // word (-Ef%.3f, -Ef %.3f). Help or a list ends the reading whatever else is there.
  for (size_t k = 1; k < word.size(); ++k) {
    const OptionRow* row = letter_option(word[k]);
    if (row == nullptr) return error = std::string("unknown option -") + word[k], false;
    std::optional<std::string> value;
    if (row->takes == Takes::kValue && k + 1 < word.size()) value = word.substr(k + 1);
    if (!apply(*row, value, args, i, options, error)) return false;
    if (row->takes == Takes::kValue || options.answers_without_conversion()) break;
  }
  return true;
}

enum class Place { kSource, kDestination, kFiles };

void add_word(std::string& definition, const std::string& word) {
  if (!definition.empty()) definition += ' ';
  definition += word;
}

// A word that is no option: a +key=value word of a definition, a whole CRS, or a file.
bool place_word(const std::string& arg, Place& place, Options& options, std::string& error) {
  const bool definition_word = !arg.empty() && arg[0] == '+';
  // A CRS code or WKT is the whole definition of its side.
  std::string* side = place == Place::kSource        ? &options.source
                      : place == Place::kDestination ? &options.destination
                                                     : nullptr;
  if (side != nullptr && side->empty() && is_crs_reference(arg)) {
    *side = arg;
    return true;
  }
  // Two CRSs without +to, as cs2cs takes them: the second one is the destination.
  if (place == Place::kSource && is_crs_reference(options.source) && is_crs_reference(arg)) {
    options.destination = arg;
    place = Place::kFiles;
    return true;
  }
  if (place == Place::kSource && is_crs_reference(options.source) && !definition_word)
    return error = "expected +to or a second CRS after '" + options.source + "', found '" + arg + "'", false;
  if (side != nullptr && definition_word && arg != "+to" && is_crs_reference(*side))
    return error = "'" + *side + "' is a whole definition; " + arg + " cannot be added to it", false;
  if (place == Place::kSource && definition_word) {
    if (arg == "+to") place = Place::kDestination;
    else add_word(options.source, arg);
  } else if (place == Place::kDestination && definition_word) {
    add_word(options.destination, arg);
  } else if (place == Place::kDestination || place == Place::kFiles) {
    place = Place::kFiles;
    options.files.push_back(arg);
  } else {
    return error = "expected a +key=value definition, found '" + arg + "'", false;
  }
  return true;
}

// "  -f FORMAT  help", the help wrapped to the usage's width in a column of its own.
void append_option_line(std::string& text, const std::string& form, size_t form_width, const std::string& help) {
  const size_t help_column = 2 + form_width + 2;
  std::string line = "  " + form + std::string(help_column - 2 - form.size(), ' ');
  bool line_has_words = false;
  for (size_t start = 0; start < help.size();) {
    const size_t end = std::min(help.find(' ', start), help.size());
    const std::string_view word = std::string_view(help).substr(start, end - start);
    if (line_has_words && line.size() + 1 + word.size() > kUsageWidth) {
      text += line + '\n';
      line.assign(help_column, ' ');
      line_has_words = false;
    }
    if (line_has_words) line += ' ';
    line += word;
    line_has_words = true;
    start = end + 1;
  }
  text += line + '\n';
}

}  // namespace

std::optional<Options> parse_arguments(const std::vector<std::string>& args, std::string& error) {
  Options options;
  Place place = Place::kSource;
  bool options_ended = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool option = !options_ended && arg.size() > 1 && arg[0] == '-';
    if (option && arg == "--") {
      options_ended = true;
    } else if (option) {
      if (!read_option_word(args, i, options, error)) return std::nullopt;
      if (options.answers_without_conversion()) return options;
    } else if (!place_word(arg, place, options, error)) {
      return std::nullopt;
    }
  }
  if (options.source.empty() || options.destination.empty())
    return error = "expected <source definition> +to <destination definition>", std::nullopt;
  return options;
}

std::string usage() {
  size_t form_width = 0;
  for (const OptionRow& row : kOptions) form_width = std::max(form_width, usage_form(row).size());
  std::string text = kUsageHead;
  for (const OptionRow& row : kOptions) append_option_line(text, usage_form(row), form_width, row.help);
  return text + kUsageTail;
}

}  // namespace qvnconv
