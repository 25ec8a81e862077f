// The streaming part of qvnconv: reads lines, gathers their points into batches,
// has each batch converted in one call, and writes the lines back in order with the
// results formatted the way cs2cs writes them. With several conversions (each with
// objects of its own) one round holds a batch for each, converted side by side.
// Memory stays bounded by the round.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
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
};

inline constexpr size_t kBatchPoints = 4096;

class Converter {
 public:
  Converter(LineSyntax input, OutputStyle output, std::vector<BatchConversion> conversions,
            std::FILE* out, std::FILE* err, size_t batch_points = kBatchPoints);

  // Every line of `in`; `name` names it in reports ("file:line").
  void convert_stream(std::FILE* in, const std::string& name);
  // Converts and writes what is still pending.
  void flush();

  bool saw_lines_without_coordinates() const { return lines_without_coordinates_ != 0; }

 private:
  struct Pending {
    size_t start, length;      // the line in text_
    size_t coordinates_end;    // kNoPoint for a line written unchanged
  };
  static constexpr size_t kNoPoint = static_cast<size_t>(-1);

  void add_line(std::string_view line, const std::string& name, uint64_t number);
  void convert_round();
  void write_point(std::string_view line, size_t coordinates_end, size_t point);

  LineSyntax input_;
  OutputStyle output_;
  std::vector<BatchConversion> conversions_;
  std::FILE* out_;
  std::FILE* err_;
  size_t batch_points_;
  size_t round_points_;  // a batch for each conversion
  NumberFormat xy_format_, z_format_;

  std::string text_;              // the pending lines, back to back
  std::vector<Pending> pending_;
  std::vector<double> x_, y_, z_;
  std::string output_text_;
  uint64_t lines_without_coordinates_ = 0;
};

}  // namespace qvnconv
