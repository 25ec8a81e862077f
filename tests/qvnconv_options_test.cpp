// qvnconv's command line.
#include <gtest/gtest.h>

#include "options.hpp"

namespace {

using Args = std::vector<std::string>;

TEST(ParseArguments, SplitsDefinitionsAndFiles) {
  std::string error;
  const auto o = qvnconv::parse_arguments(
      {"+proj=latlong", "+datum=WGS84", "+to", "+proj=utm", "+zone=32", "a.txt", "-", "+odd"}, error);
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
  const auto o = qvnconv::parse_arguments({"-Irs", "-E", "-W", "5", "-f%.9f", "--module=/m.so", "+a",
                                           "+to", "+b", "--", "-file"},
                                          error);
  ASSERT_TRUE(o) << error;
  EXPECT_TRUE(o->inverse && o->latitude_first_in && o->latitude_first_out && o->echo);
  EXPECT_EQ(o->dms.digits, 5);
  EXPECT_TRUE(o->dms.fixed_width);
  ASSERT_TRUE(o->number_format);
  std::string out;
  o->number_format->append(out, 0.5);
  EXPECT_EQ(out, "0.500000000");
  EXPECT_EQ(o->module_path, "/m.so");
  EXPECT_EQ(o->files, (Args{"-file"}));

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
    std::string error;
    EXPECT_FALSE(qvnconv::parse_arguments(args, error)) << testing::PrintToString(args);
    EXPECT_FALSE(error.empty());
  }
}

TEST(ParseArguments, HelpNeedsNoDefinitions) {
  std::string error;
  for (const Args& args : {Args{"-h"}, Args{"--help"}, Args{"-h", "file"}, Args{"+a", "-Eh"}}) {
    const auto o = qvnconv::parse_arguments(args, error);
    ASSERT_TRUE(o) << testing::PrintToString(args);
    EXPECT_TRUE(o->help);
  }
}

}  // namespace
