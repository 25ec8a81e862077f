// The streaming part of qvnconv: reads the input in large blocks, gathers whole
// lines into rounds, and has each round cut into lines, parsed, converted in batches
// and formatted the way cs2cs writes it; the lines go out in input order.
//
// Each round is cut into one slice of text per conversion. Each conversion has objects
// of its own and a worker thread of its own that takes its slice of every round in
// turn, from cutting lines to formatting, so the conversions run side by side. A few
// rounds are on their way at once: while the workers are on them, the next is read and
// the finished ones are written in order, and a worker that is done early goes on with
// its slice of the next round instead of waiting for the others. Memory stays bounded
// by those few rounds.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "angle_text.hpp"
#include "line_parser.hpp"
#include "number_format.hpp"

namespace qvnconv {

// Converts `count` points in place: geographic coordinates in radians, longitude in
// x. A point that cannot be converted comes back with a NaN in x or y.
using BatchConversion = std::function<void(int32_t count, double* x, double* y, double* z)>;

struct OutputStyle {
  bool geographic = false;            // x y as angles: DMS, or decimal degrees with -f
  bool latitude_first = false;        // -s
  bool echo = false;                  // -E
  std::optional<NumberFormat> number_format;  // -f
  DmsStyle dms;                       // -w / -W
  std::string error_text = "*\t*";    // -e: what stands for the x and y of a failed point
};

inline constexpr size_t kBatchPoints = 4096;

class Converter {
 public:
  Converter(LineSyntax input, OutputStyle output, std::vector<BatchConversion> conversions,
            std::FILE* out, std::FILE* err, size_t batch_points = kBatchPoints);
  ~Converter();
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Every line of `in`; `name` names it in reports ("file:line"). False when reading
  // failed before the end (errno tells why).
  bool convert_stream(std::FILE* in, const std::string& name);
  // Converts and writes everything still pending.
  void flush();

  // Lines without coordinates, or with a height that is no number, were reported.
  bool saw_lines_without_coordinates() const { return lines_without_coordinates_ != 0; }
  // The errno of the first failed write of the output (a full disk, a closed pipe), or 0.
  // Once one failed, no more input is read.
  int write_error() const { return write_error_; }

 private:
  // A line without coordinates, or with a height that is no number: its place in its
  // slice, where it goes in the output, and the height's text (empty for the first).
  struct Report {
    size_t line;
    size_t output_offset;
    std::string_view height;
  };
  // One line of a slice: where it stands in the round's text, and where its coordinates
  // end or one of the kinds below.
  struct Line {
    size_t start, length, coordinates_end;
  };
  static constexpr size_t kText = static_cast<size_t>(-1);           // passed through unchanged
  static constexpr size_t kNoCoordinates = static_cast<size_t>(-2);  // reported, passed through
  static constexpr size_t kBadHeight = static_cast<size_t>(-3);      // the same
  // A share of a round: the text [begin, end), worked on by one worker. Each on cache
  // lines of its own, so that workers filling neighbouring slices do not slow each
  // other down.
  struct alignas(64) Slice {
    size_t begin = 0, end = 0;
    std::vector<Line> lines;
    std::vector<double> x, y, z;
    std::string output;
    std::vector<Report> reports;
  };

  struct Round {
    std::string text;       // whole lines; past `complete`, the start of a line still being read
    size_t complete = 0;
    std::string name;       // the input they came from, for reports
    uint64_t input = 0;     // which input that is, counted from 1
    std::vector<Slice> slices;  // one per conversion, and at least two
    size_t slices_done = 0;     // under mutex_
  };
  static constexpr size_t kRounds = 3;  // on their way at once

  Round& round(uint64_t number) { return rounds_[number % kRounds]; }
  void hand_out();
  void cut_into_slices(Round& round);
  void work(size_t slice);
  void work_on(const char* text, Slice& slice, size_t conversion);
  void finish_slice(Round& round);
  void write_rounds(uint64_t until);
  void write(Round& round);
  void write_output(const char* data, size_t size);
  void format_point(std::string& out, std::string_view line, size_t coordinates_end, double x, double y,
                    double z) const;

  LineSyntax input_;
  OutputStyle output_;
  std::vector<BatchConversion> conversions_;
  std::vector<std::mutex> conversion_turns_;  // one slice at a time in each conversion
  std::FILE* out_;
  std::FILE* err_;
  int write_error_ = 0;
  size_t batch_points_;
  size_t round_bytes_;  // about a batch of lines for each slice
  NumberFormat xy_format_, z_format_;

  Round rounds_[kRounds];
  // Rounds are numbered in input order: those before handed_ are the workers', those
  // before written_ are out; round handed_ is the one being filled.
  uint64_t handed_ = 0, written_ = 0;
  std::mutex mutex_;
  std::condition_variable handed_out_, slice_done_;
  bool stopping_ = false;
  std::vector<std::thread> workers_;  // a slice each; slices without one are worked on here
  std::string carry_;                 // a line cut by the end of a read, on its way to the next round
  uint64_t inputs_ = 0;
  uint64_t written_input_ = 0, written_lines_ = 0;  // the lines of that input written so far
  uint64_t lines_without_coordinates_ = 0;
};

}  // namespace qvnconv
