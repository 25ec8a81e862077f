#include "options.hpp"

#include <charconv>
#include <string_view>

#include "crs_definition.hpp"
#include "lists.hpp"

namespace qvnconv {

const char kUsage[] =
    "usage: qvnconv [options] <source definition> +to <destination definition> [file ...]\n"
    "       qvnconv [options] <source CRS> <destination CRS> [file ...]\n"
    "Converts the points of the files (or standard input) from the source coordinate system to\n"
    "the destination, each given as +key=value words or as one CRS that PROJ's database knows\n"
    "(EPSG:31467, urn:ogc:def:crs:EPSG::4326, WKT), through the qvncart module.\n"
    "Input lines: x y [z] [text]; geographic input in degrees (10.5, 10d30'15\"E, 52d22.5'N).\n"
    "  -f FORMAT  printf format for every output number (e.g. %.9f); degrees as decimals\n"
    "  -w N       N digits (0-8) for the seconds of geographic output, trailing zeros dropped\n"
    "  -W N       N digits for the seconds, fixed width with leading and trailing zeros\n"
    "  -I         convert from the destination to the source\n"
    "  -r         input has latitude (y) first\n"
    "  -s         output has latitude (y) first\n"
    "  -E         echo the input coordinates before the result\n"
    "  -d N       N decimals for every output number (as -f %.Nf)\n"
    "  -t C       lines starting with C pass through unchanged (default #)\n"
    "  -e TEXT    what a point that cannot be converted prints instead of its x and y\n"
    "  -v         print both definitions as the module holds them, unused entries marked\n"
    "  -l         list what the module knows: -lp projections (-lP with their keys, -l=ID\n"
    "             one of them), -le ellipsoids, -lu units, -ld datums, -lm prime meridians,\n"
    "             -l all of them\n"
    "  -h         this text;  --version  qvnconv's version and the module's release\n"
    "  --module PATH  the qvncart.so to load (default: $QVNCART_SO, else next to qvnconv)\n"
    "  --threads N    convert N batches side by side (default: one per core, up to 8)\n"
    "  --strict       refuse a grid-shift datum (the module applies no grid shift)\n"
    "  --lenient      convert with a value that is not read whole (+lat_0=46,5 as 46), warned\n"
    "                 about, instead of refusing the definition\n"
    "Entries that the module does not use, and grid-shift datums, are warned about on stderr.\n"
    "Exit status: 0 done; 1 a line held no coordinates, a file could not be read, points\n"
    "failed with a code, or the output could not be written; 2 a usage error, a refused\n"
    "definition (also one with a value not read whole), or a grid-shift datum with --strict.\n"
    "Examples:\n"
    "  echo 10 52 | qvnconv +proj=latlong +datum=WGS84 +to +proj=utm +zone=32 +datum=WGS84\n"
    "  qvnconv -I -f %.6f +proj=latlong +datum=WGS84 +to +proj=robin +datum=WGS84 points.txt\n"
    "  qvnconv -r -s +proj=latlong +datum=WGS84 +to +proj=latlong +datum=potsdam < places.txt\n"
    "  echo 52.3 9 | qvnconv EPSG:4326 EPSG:31467\n"
    "  qvnconv -lp\n";

namespace {

enum class Place { kSource, kDestination, kFiles };

bool read_seconds_digits(const std::string& text, int& digits) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), digits);
  return ec == std::errc() && end == text.data() + text.size() && digits >= 0 &&
         digits <= kMaxSecondsDigits;
}

}  // namespace

std::optional<Options> parse_arguments(const std::vector<std::string>& args, std::string& error) {
  Options options;
  Place place = Place::kSource;
  bool options_ended = false;
  auto add_word = [](std::string& definition, const std::string& word) {
    if (!definition.empty()) definition += ' ';
    definition += word;
  };

  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (!options_ended && arg == "--") {
      options_ended = true;
      continue;
    }
    if (!options_ended && (arg == "--module" || arg.rfind("--module=", 0) == 0)) {
      if (arg == "--module") {
        if (++i == args.size()) return error = "--module needs a path", std::nullopt;
        options.module_path = args[i];
      } else {
        options.module_path = arg.substr(9);
      }
      continue;
    }
    if (!options_ended && arg == "--strict") {
      options.strict = true;
      continue;
    }
    if (!options_ended && arg == "--lenient") {
      options.lenient = true;
      continue;
    }
    if (!options_ended && (arg == "--threads" || arg.rfind("--threads=", 0) == 0)) {
      std::string value = arg.size() > 9 ? arg.substr(10) : "";
      if (arg == "--threads") {
        if (++i == args.size()) return error = "--threads needs a number", std::nullopt;
        value = args[i];
      }
      auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), options.threads);
      if (ec != std::errc() || end != value.data() + value.size() || options.threads < 1 ||
          options.threads > kMaxThreads)
        return error = "--threads needs a number from 1 to " + std::to_string(kMaxThreads), std::nullopt;
      continue;
    }
    if (!options_ended && arg == "--help") {
      options.help = true;
      return options;
    }
    if (!options_ended && arg == "--version") {
      options.version = true;
      return options;
    }
    if (!options_ended && arg.rfind("-l=", 0) == 0) {
      options.list_id = arg.substr(3);
      if (options.list_id.empty()) return error = "-l= needs a projection identifier", std::nullopt;
      return options;
    }
    if (!options_ended && arg.rfind("-l", 0) == 0 && arg.size() <= 3) {
      const char which = arg.size() == 2 ? 'a' : arg[2];
      if (which != 'a' && !is_list_letter(which))
        return error = "unknown list " + arg + " (-l, -lp, -lP, -le, -lu, -ld, -lm or -l=ID)", std::nullopt;
      options.list = which;
      return options;
    }
    if (!options_ended && arg.size() > 1 && arg[0] == '-') {
      for (size_t k = 1; k < arg.size(); ++k) {
        const char flag = arg[k];
        switch (flag) {
          case 'I': options.inverse = true; continue;
          case 'r': options.latitude_first_in = true; continue;
          case 's': options.latitude_first_out = true; continue;
          case 'E': options.echo = true; continue;
          case 'v': options.verbose = true; continue;
          case 'h': options.help = true; return options;  // whatever else is there
          case 'f': case 'w': case 'W': case 'd': case 't': case 'e': break;
          default: return error = std::string("unknown option -") + flag, std::nullopt;
        }
        // The value is the rest of this word (-w5) or the next word (-w 5).
        std::string value = arg.substr(k + 1);
        if (value.empty()) {
          if (++i == args.size()) return error = std::string("-") + flag + " needs a value", std::nullopt;
          value = args[i];
        }
        if (flag == 'f') {
          options.number_format = NumberFormat::from_printf(value);
          if (!options.number_format)
            return error = "-f needs a printf format with one floating-point conversion, such as %.9f",
                   std::nullopt;
        } else if (flag == 'd') {
          int decimals = 0;
          auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), decimals);
          if (ec != std::errc() || end != value.data() + value.size() || decimals < 0 || decimals > 17)
            return error = "-d needs a number of decimals from 0 to 17", std::nullopt;
          options.number_format = NumberFormat::from_printf("%." + std::to_string(decimals) + "f");
        } else if (flag == 't') {
          if (value.size() != 1) return error = "-t needs one character", std::nullopt;
          options.control = value[0];
        } else if (flag == 'e') {
          options.error_text = value;
        } else {
          options.dms.fixed_width = flag == 'W';
          if (!read_seconds_digits(value, options.dms.digits))
            return error = std::string("-") + flag + " needs a number of digits from 0 to 8", std::nullopt;
        }
        break;
      }
      continue;
    }
    const bool definition_word = !arg.empty() && arg[0] == '+';
    // A CRS code or WKT is the whole definition of its side.
    std::string* side = place == Place::kSource        ? &options.source
                        : place == Place::kDestination ? &options.destination
                                                       : nullptr;
    if (side != nullptr && side->empty() && is_crs_reference(arg)) {
      *side = arg;
      continue;
    }
    // Two CRSs without +to, as cs2cs takes them: the second one is the destination.
    if (place == Place::kSource && is_crs_reference(options.source) && is_crs_reference(arg)) {
      options.destination = arg;
      place = Place::kFiles;
      continue;
    }
    if (place == Place::kSource && is_crs_reference(options.source) && !definition_word)
      return error = "expected +to or a second CRS after '" + options.source + "', found '" + arg + "'", std::nullopt;
    if (side != nullptr && definition_word && arg != "+to" && is_crs_reference(*side))
      return error = "'" + *side + "' is a whole definition; " + arg + " cannot be added to it", std::nullopt;
    if (place == Place::kSource && definition_word) {
      if (arg == "+to") place = Place::kDestination;
      else add_word(options.source, arg);
    } else if (place == Place::kDestination && definition_word) {
      add_word(options.destination, arg);
    } else if (place == Place::kDestination || place == Place::kFiles) {
      place = Place::kFiles;
      options.files.push_back(arg);
    } else {
      return error = "expected a +key=value definition, found '" + arg + "'", std::nullopt;
    }
  }
  if (options.source.empty() || options.destination.empty())
    return error = "expected <source definition> +to <destination definition>", std::nullopt;
  return options;
}

}  // namespace qvnconv
