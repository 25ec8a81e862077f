// qvnconv's streaming: batches, line order, reports, output layout. A stand-in
// conversion takes the module's place, so each case shows exactly what it changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "converter.hpp"
#include "module_path.hpp"

namespace {

// A file holding the text, read from its start.
std::FILE* input_file(const std::string& text) {
  std::FILE* file = std::tmpfile();
  std::fwrite(text.data(), 1, text.size(), file);
  std::rewind(file);
  return file;
}

std::string read_all(std::FILE* f) {
  std::rewind(f);
  std::string text;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
  return text;
}

struct Outcome {
  std::string out, err;
  std::vector<int32_t> batch_sizes;
  bool bad_lines = false;
};

// Projected-looking stand-in: x + 1000, y * 2, z untouched; a point with x == 13
// fails the way the module marks it.
Outcome convert(const std::string& input, qvnconv::LineSyntax syntax, qvnconv::OutputStyle style,
            size_t batch = 4, bool geographic_stand_in = false) {
  Outcome run;
  qvnconv::BatchConversion fake = [&](int32_t count, double* x, double* y, double*) {
    run.batch_sizes.push_back(count);
    for (int32_t i = 0; i < count; ++i) {
      if (x[i] == 13) {
        x[i] = y[i] = NAN;
      } else if (!geographic_stand_in) {
        x[i] += 1000, y[i] *= 2;
      }
    }
  };
  std::FILE* in = input_file(input);
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  {
    qvnconv::Converter converter(syntax, style, {fake}, out, err, batch);
    converter.convert_stream(in, "in.txt");
    converter.flush();
    run.bad_lines = converter.saw_lines_without_coordinates();
  }
  run.out = read_all(out);
  run.err = read_all(err);
  std::fclose(in);
  std::fclose(out);
  std::fclose(err);
  return run;
}

TEST(Converter, KeepsLineOrderAcrossBatches) {
  std::string input, expected;
  for (int i = 0; i < 10; ++i) {
    input += std::to_string(i) + " " + std::to_string(i) + " t" + std::to_string(i) + "\n";
    expected += std::to_string(1000 + i) + ".00\t" + std::to_string(2 * i) + ".00 0.00 t" +
                std::to_string(i) + "\n";
    if (i % 3 == 0) input += "# note\n", expected += "# note\n";
  }
  const Outcome run = convert(input, {}, {});
  EXPECT_EQ(run.out, expected);
  EXPECT_EQ(run.err, "");
  EXPECT_FALSE(run.bad_lines);
  for (int32_t size : run.batch_sizes) EXPECT_LE(size, 4);  // bounded batches, none empty
  int total = 0;
  for (int32_t size : run.batch_sizes) total += size;
  EXPECT_EQ(total, 10);
}

TEST(Converter, ReportsLinesWithoutCoordinatesAndPassesThemThrough) {
  const Outcome run = convert("1 2\nfoo bar\n\n3 4\n10\n", {}, {});
  EXPECT_EQ(run.out, "1001.00\t4.00 0.00\nfoo bar\n\n1003.00\t8.00 0.00\n10\n");
  EXPECT_EQ(run.err,
            "qvnconv: in.txt:2: no coordinates in this line\n"
            "qvnconv: in.txt:5: no coordinates in this line\n");
  EXPECT_TRUE(run.bad_lines);
}

TEST(Converter, ReportInTheMiddleOfARoundLosesNothing) {
  // Batches of 2: the report comes while one round converts and the next is half full.
  std::string input = "0 0\n1 0\n2 0\nbad\n", expected = "1000.00\t0.00 0.00\n1001.00\t0.00 0.00\n1002.00\t0.00 0.00\nbad\n";
  for (int i = 3; i < 13; ++i) {  // 13 is the stand-in's failing point
    input += std::to_string(i) + " 0\n";
    expected += std::to_string(1000 + i) + ".00\t0.00 0.00\n";
  }
  const Outcome run = convert(input, {}, {}, 2);
  EXPECT_EQ(run.out, expected);
  EXPECT_EQ(run.err, "qvnconv: in.txt:4: no coordinates in this line\n");
}

TEST(Converter, FailedPointPrintsStarsAndGoesOn) {
  const Outcome run = convert("13 1 5 a\n1 1 5 b\n", {}, {});
  EXPECT_EQ(run.out, "*\t* inf a\n1001.00\t2.00 5.00 b\n");
}

TEST(Converter, EchoSwapAndFormat) {
  qvnconv::OutputStyle style;
  style.echo = true;
  style.latitude_first = true;
  style.number_format = qvnconv::NumberFormat::from_printf("%.1f");
  const Outcome run = convert("  1   2  3 rest\n4 5\n", {}, style);
  EXPECT_EQ(run.out, "  1   2  3\t4.0\t1001.0 3.0 rest\n4 5\t10.0\t1004.0 0.0\n");
}

TEST(Converter, GeographicInputInRadiansOutputInDms) {
  std::vector<double> seen;
  qvnconv::OutputStyle style;
  style.geographic = true;
  const Outcome run = convert("10d30'E 52.25 7\n-0.5 -1\n", {true, false}, style, 4, true);
  EXPECT_EQ(run.out, "10d30'E\t52d15'N 7.000\n0d30'W\t1dS 0.000\n");
  style.number_format = qvnconv::NumberFormat::from_printf("%.6f");
  const Outcome lat_first = convert("52.25 10d30'E\n", {true, true}, style, 4, true);
  EXPECT_EQ(lat_first.out, "10.500000\t52.250000 0.000000\n");
  style.number_format.reset();
  style.latitude_first = true;
  const Outcome swapped = convert("10.5 52.25\n", {true, false}, style, 4, true);
  EXPECT_EQ(swapped.out, "52d15'N\t10d30'E 0.000\n");
}

TEST(Converter, SideBySideConversionsEachTakeTheirBatchesAndKeepTheOrder) {
  std::string input, expected;
  for (int i = 0; i < 23; ++i) {
    input += std::to_string(i) + " 1\n";
    expected += std::to_string(i + 1000) + ".00\t1.00 0.00\n";
  }
  std::vector<int32_t> points_seen(3), largest_batch(3);
  std::vector<qvnconv::BatchConversion> conversions;
  for (size_t w = 0; w < 3; ++w) {
    conversions.push_back([&, w](int32_t count, double* x, double*, double*) {
      points_seen[w] += count;
      largest_batch[w] = std::max(largest_batch[w], count);
      for (int32_t i = 0; i < count; ++i) x[i] += 1000;
    });
  }
  std::FILE* in = input_file(input);
  std::FILE* out = std::tmpfile();
  {
    qvnconv::Converter converter({}, {}, conversions, out, stderr, 2);
    converter.convert_stream(in, "in.txt");
    converter.flush();
  }
  EXPECT_EQ(read_all(out), expected);
  EXPECT_EQ(points_seen[0] + points_seen[1] + points_seen[2], 23);
  for (size_t w = 0; w < 3; ++w) {
    EXPECT_GT(points_seen[w], 0) << w;
    EXPECT_LE(largest_batch[w], 2) << w;
  }
  std::fclose(in);
  std::fclose(out);
}

// Each conversion takes its own slice of every round, in input order, so a slow one
// finishes its batches after the others have gone on to later lines. Here the first
// conversion holds its first batch until the second has finished a batch of a later
// round (lines past some that the third converted): the output still goes out whole,
// in input order, with its reports numbered by their lines.
TEST(Converter, UnevenConversionsStillWriteInOrder) {
  std::string input, expected, expected_reports;
  for (int i = 1; i <= 3000; ++i) {
    if (i % 250 == 0) {
      input += "bad\n", expected += "bad\n";
      expected_reports += "qvnconv: in.txt:" + std::to_string(i) + ": no coordinates in this line\n";
    } else {
      input += std::to_string(i) + " 1\n";
      expected += std::to_string(i + 1000) + ".00\t1.00 0.00\n";
    }
  }
  // The first line of each batch as it finished, by conversion (each conversion's
  // batches come in line order).
  std::mutex mutex;
  std::condition_variable finished;
  std::vector<double> firsts[3];
  const auto later_round_finished = [&] {
    return !firsts[1].empty() && !firsts[2].empty() && firsts[1].back() > firsts[2].front();
  };
  bool held_until_later_round = false;
  std::vector<qvnconv::BatchConversion> conversions;
  for (size_t w = 0; w < 3; ++w) {
    conversions.push_back([&, w](int32_t count, double* x, double*, double*) {
      std::unique_lock<std::mutex> lock(mutex);
      if (w == 0 && firsts[0].empty())
        held_until_later_round = finished.wait_for(lock, std::chrono::seconds(20), later_round_finished);
      firsts[w].push_back(x[0]);
      finished.notify_all();
      for (int32_t i = 0; i < count; ++i) x[i] += 1000;
    });
  }
  std::FILE* in = input_file(input);
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  {
    qvnconv::Converter converter({}, {}, conversions, out, err, 8);
    converter.convert_stream(in, "in.txt");
    converter.flush();
  }
  EXPECT_TRUE(held_until_later_round);
  EXPECT_EQ(firsts[0].front(), 1);
  EXPECT_EQ(read_all(out), expected);
  EXPECT_EQ(read_all(err), expected_reports);
  std::fclose(in);
  std::fclose(out);
  std::fclose(err);
}

TEST(ModulePath, OptionThenEnvironmentThenProgramFolder) {
  EXPECT_EQ(qvnconv::module_path("/opt/m.so", "/env/m.so", "/bin"), "/opt/m.so");
  EXPECT_EQ(qvnconv::module_path("", "/env/m.so", "/bin"), "/env/m.so");
  const std::string tools_dir = std::string(QVNCONV_EXE).substr(0, std::string(QVNCONV_EXE).rfind('/'));
  // build/tools -> build/qvncart.so, whichever separators the platform writes
  EXPECT_EQ(std::filesystem::path(qvnconv::module_path("", "", tools_dir)), std::filesystem::path(QVNCART_SO));
  // Nowhere found: the file's name, for the system's loader.
  EXPECT_EQ(qvnconv::module_path("", nullptr, "/nonexistent"), std::filesystem::path(QVNCART_SO).filename());
}

}  // namespace
