// qvnconv's command line.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "options.hpp"

namespace {

using Args = std::vector<std::string>;

// The definition words are joined with single spaces, and +to switches from source to destination.
// The first word that is neither an option nor part of a definition starts the files, so +odd
// after a.txt is a file despite its plus sign, and a lone - is a file rather than an option.
TEST(ParseArguments, SplitsDefinitionsAndFiles) {
  std::string error;
  const auto o = qvnconv::parse_arguments(
      {"+proj=latlong", "+datum=WGS84", "+to", "+proj=utm", "+zone=32", "a.txt", "-", "+odd"}, error);
  // ASSERT rather than EXPECT, because the checks below dereference the result and must not run on
  // an empty one.
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->source, "+proj=latlong +datum=WGS84");
  EXPECT_EQ(o->destination, "+proj=utm +zone=32");
  EXPECT_EQ(o->files, (Args{"a.txt", "-", "+odd"}));
  EXPECT_FALSE(o->inverse || o->echo || o->latitude_first_in || o->latitude_first_out);
  EXPECT_EQ(o->dms.digits, 3);
  EXPECT_FALSE(o->dms.fixed_width);
  EXPECT_FALSE(o->number_format);
}

TEST(ParseArguments, ReadsOptionsGroupedOrApart) {
  std::string error;
  // -Irs sets three flags from one word, -W takes the next word as its value and -f takes the rest
  // of its own. After -- nothing is read as an option, so -file ends up among the files.
  const auto o = qvnconv::parse_arguments({"-Irs", "-E", "-W", "5", "-f%.9f", "--module=/m.so", "+a",
                                           "+to", "+b", "--", "-file"},
                                          error);
  ASSERT_TRUE(o) << error;
  EXPECT_TRUE(o->inverse && o->latitude_first_in && o->latitude_first_out && o->echo);
  EXPECT_EQ(o->dms.digits, 5);
  EXPECT_TRUE(o->dms.fixed_width);
  ASSERT_TRUE(o->number_format);
  std::string out;
  // The format is checked by its effect: 0.5 through %.9f must give nine decimals.
  o->number_format->append(out, 0.5);
  EXPECT_EQ(out, "0.500000000");
  EXPECT_EQ(o->module_path, "/m.so");
  EXPECT_EQ(o->files, (Args{"-file"}));

  // Options are still recognised after the definitions. -w sets the digits without fixed width
  // where -W sets both, and 0 is the lowest count accepted.
  const auto w = qvnconv::parse_arguments({"+a", "+to", "+b", "-w0", "--module", "x.so", "--threads", "3"}, error);
  ASSERT_TRUE(w) << error;
  EXPECT_EQ(w->threads, 3);
  EXPECT_EQ(w->dms.digits, 0);
  EXPECT_FALSE(w->dms.fixed_width);
  EXPECT_EQ(w->module_path, "x.so");
}

// Two CRSs without +to, as cs2cs takes them; the words after them are files.
TEST(ParseArguments, TakesTwoCrsWithoutTo) {
  std::string error;
  // Only two words are taken as CRSs, so EPSG:4258 is a file although it looks like a third.
  const auto o = qvnconv::parse_arguments({"-r", "EPSG:4326", "EPSG:32632", "a.txt", "EPSG:4258"}, error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->source, "EPSG:4326");
  EXPECT_EQ(o->destination, "EPSG:32632");
  EXPECT_EQ(o->files, (Args{"a.txt", "EPSG:4258"}));
  const auto to = qvnconv::parse_arguments({"EPSG:4326", "+to", "EPSG:32632", "b.txt"}, error);
  ASSERT_TRUE(to) << error;
  EXPECT_EQ(to->destination, "EPSG:32632");
  EXPECT_EQ(to->files, (Args{"b.txt"}));
}

TEST(ParseArguments, RefusesIncompleteCommands) {
  // Numbers must fill the whole value, so 3x is refused, and a format must hold exactly one
  // floating-point conversion, so both %s and %f %n fail. A definition made of + words needs +to
  // before the second one, even when that is an EPSG code.
  const Args refused[] = {
      {},
      {"+a"},
      {"+a", "+to"},
      {"+to", "+b"},
      {"file", "+a", "+to", "+b"},
      {"-x", "+a", "+to", "+b"},
      {"-w9", "+a", "+to", "+b"},
      {"-W", "-1", "+a", "+to", "+b"},
      {"-w", "3x", "+a", "+to", "+b"},
      {"-f", "%s", "+a", "+to", "+b"},
      {"-f", "%f %n", "+a", "+to", "+b"},
      {"+a", "+to", "+b", "-f"},
      {"+a", "+to", "+b", "--module"},
      {"--threads=0", "+a", "+to", "+b"},
      {"--threads", "two", "+a", "+to", "+b"},
      {"+a", "+to", "+b", "--threads"},
      {"EPSG:4326"},
      {"EPSG:4326", "a.txt"},
      {"+proj=latlong", "EPSG:4326"},
      {"-l="},
  };
  for (const Args& args : refused) {
    // Declared inside the loop so that a message left by an earlier row cannot satisfy the check
    // for this one.
    std::string error;
    EXPECT_FALSE(qvnconv::parse_arguments(args, error)) << testing::PrintToString(args);
    EXPECT_FALSE(error.empty());
  }
}

TEST(ParseArguments, HelpNeedsNoDefinitions) {
  std::string error;
  // In the last row h follows another letter in the group, and +a alone would be refused without
  // it.
  for (const Args& args : {Args{"-h"}, Args{"--help"}, Args{"-h", "file"}, Args{"+a", "-Eh"}}) {
    const auto o = qvnconv::parse_arguments(args, error);
    ASSERT_TRUE(o) << testing::PrintToString(args);
    EXPECT_TRUE(o->help);
  }
}

// cs2cs's forms of the options: letters sharing a word up to one that takes a value,
// long options with their value after '=' or as the next word, the lists as whole
// words, and help, the version or a list ending the reading whatever follows.
TEST(ParseArguments, ReadsEveryForm) {
  // Gives an empty string when no number format is set, so a row expecting text fails instead of
  // dereferencing nothing.
  const auto format_of = [](const qvnconv::Options& o) {
    std::string out;
    if (o.number_format) o.number_format->append(out, 0.5);
    return out;
  };
  // Where -d and -f both appear, the later one wins: -f%.1f then -d0 prints 0.5 as 0, since the
  // tie rounds to even. An option that needs a value takes the next word whatever it looks like,
  // even empty or a dash. Only the first = separates -l from its identifier, so -l==x gives =x.
  const struct {
    Args args;
    // Each lambda has its own type, so std::function lets them share one array.
    std::function<bool(const qvnconv::Options&)> holds;
  } cases[] = {
      {{"-l"}, [](const auto& o) { return o.list == 'a'; }},
      {{"-lP"}, [](const auto& o) { return o.list == 'P'; }},
      {{"-lm", "-x", "+a"}, [](const auto& o) { return o.list == 'm'; }},
      {{"+a", "+to", "+b", "-ld"}, [](const auto& o) { return o.list == 'd'; }},
      {{"-l=utm"}, [](const auto& o) { return o.list_id == "utm" && !o.list; }},
      {{"-l==x"}, [](const auto& o) { return o.list_id == "=x"; }},
      {{"--version", "--bogus"}, [](const auto& o) { return o.version; }},
      {{"-hx"}, [](const auto& o) { return o.help; }},
      {{"--threads=8", "--lenient", "+a", "+to", "+b", "--strict"},
       [](const auto& o) { return o.threads == 8 && o.lenient && o.strict; }},
      {{"-sd3", "+a", "+to", "+b"}, [&](const auto& o) { return o.latitude_first_out && format_of(o) == "0.500"; }},
      {{"-d", "17", "-f", "%.1f", "+a", "+to", "+b"}, [&](const auto& o) { return format_of(o) == "0.5"; }},
      {{"-f%.1f", "-d0", "+a", "+to", "+b"}, [&](const auto& o) { return format_of(o) == "0"; }},
      {{"-Ef", "%.2f", "-v", "+a", "+to", "+b"},
       [&](const auto& o) { return o.echo && o.verbose && format_of(o) == "0.50"; }},
      {{"-t%", "-e", "", "+a", "+to", "+b"}, [](const auto& o) { return o.control == '%' && o.error_text.empty(); }},
      {{"-t", "-", "-e-x", "+a", "+to", "+b"},
       [](const auto& o) { return o.control == '-' && o.error_text == "-x"; }},
      {{"-W8", "-w", "2", "+a", "+to", "+b"}, [](const auto& o) { return o.dms.digits == 2 && !o.dms.fixed_width; }},
      {{"--threads", "64", "--module=", "+a", "+to", "+b"},
       [](const auto& o) { return o.threads == 64 && o.module_path.empty(); }},
      {{"+a", "+to", "+b", "--", "-I", "--help"},
       [](const auto& o) { return !o.inverse && !o.help && o.files == Args{"-I", "--help"}; }},
  };
  for (const auto& c : cases) {
    std::string error;
    const auto o = qvnconv::parse_arguments(c.args, error);
    ASSERT_TRUE(o) << testing::PrintToString(c.args) << ": " << error;
    EXPECT_TRUE(c.holds(*o)) << testing::PrintToString(c.args);
  }
}

// The reason names the option and what its value must be, whether the value is
// missing or refused.
TEST(ParseArguments, SaysWhatIsWrong) {
  // Letters are read left to right, so -xh fails at x before reaching h, while -hx is accepted as
  // help. The list option must open its word, which is why -Il is unknown. An empty value is
  // refused for --threads, though --module= accepts one.
  const struct {
    Args args;
    const char* error;
  } cases[] = {
      {{"-w9", "+a", "+to", "+b"}, "-w needs a number of digits from 0 to 8"},
      {{"-sW", "x", "+a", "+to", "+b"}, "-W needs a number of digits from 0 to 8"},
      {{"+a", "+to", "+b", "-f"}, "-f needs a printf format with one floating-point conversion, such as %.9f"},
      {{"-d18", "+a", "+to", "+b"}, "-d needs a number of decimals from 0 to 17"},
      {{"-t", "ab", "+a", "+to", "+b"}, "-t needs one character"},
      {{"--threads=65", "+a", "+to", "+b"}, "--threads needs a number from 1 to 64"},
      {{"--threads=", "+a", "+to", "+b"}, "--threads needs a number from 1 to 64"},
      {{"+a", "+to", "+b", "--module"}, "--module needs a path"},
      {{"-lx"}, "-l needs one of p, P, e, u, d, m after it (-lp), or nothing"},
      {{"-lpp"}, "-l needs one of p, P, e, u, d, m after it (-lp), or nothing"},
      {{"-l="}, "-l= needs a projection identifier"},
      {{"-Il"}, "unknown option -l"},
      {{"-xh"}, "unknown option -x"},
      {{"--foo", "+a", "+to", "+b"}, "unknown option --foo"},
      {{"--strict=1", "+a", "+to", "+b"}, "unknown option --strict=1"},
      {{"--modulex", "+a", "+to", "+b"}, "unknown option --modulex"},
      {{"--", "--help"}, "expected a +key=value definition, found '--help'"},
      {{"EPSG:4326", "+to", "EPSG:32632", "+zone=3"},
       "'EPSG:32632' is a whole definition; +zone=3 cannot be added to it"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(qvnconv::parse_arguments(c.args, error)) << testing::PrintToString(c.args);
    EXPECT_EQ(error, c.error) << testing::PrintToString(c.args);
  }
}

// Every option has a line of its own, its form in the first column and its help wrapped
// in the second, no line wider than the usage's head.
TEST(Usage, ShowsEveryOptionInTwoColumns) {
  const std::string usage = qvnconv::usage();
  // The newline and indent before the form and the two spaces after it tie the match to the first
  // column, so a mention within help text does not count.
  for (const char* form : {"-f FORMAT", "-d N", "-w N", "-W N", "-I", "-r", "-s", "-E", "-t C", "-e TEXT", "-v",
                           "-l[X]", "-l=ID", "-h", "--help", "--version", "--module PATH", "--threads N",
                           "--strict", "--lenient"})
    EXPECT_NE(usage.find("\n  " + std::string(form) + "  "), std::string::npos) << form;
  std::istringstream lines(usage);
  // Zero means no option line has been seen yet; the first one sets the column that the rest must
  // share.
  size_t help_column = 0;
  for (std::string line; std::getline(lines, line);) {
    EXPECT_LE(line.size(), 90u) << line;
    if (line.rfind("  -", 0) == 0) {
      // The search starts past the indent and stops at the first double space, so the single space
      // inside a form does not end it. In "  -d N      text" the gap is found at 6 and the help at
      // 12.
      const size_t column = line.find_first_not_of(' ', line.find("  ", 2));
      if (help_column == 0) help_column = column;
      EXPECT_EQ(column, help_column) << line;
    } else if (help_column != 0 && line.rfind("   ", 0) == 0) {
      // Deeper-indented lines after the first option are wrapped help and must start in the same
      // column.
      EXPECT_EQ(line.find_first_not_of(' '), help_column) << line;
    }
  }
  // Without this the column checks would pass unnoticed if no line looked like an option.
  EXPECT_NE(help_column, 0u);
}

}  // namespace
