#include "converter.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <thread>

#include "line_reader.hpp"

namespace qvnconv {
namespace {

constexpr double kRadiansPerDegree = M_PI / 180.0;
constexpr double kDegreesPerRadian = 180.0 / M_PI;
constexpr size_t kMaxPendingText = size_t{1} << 22;  // flush early for very long lines

}  // namespace

Converter::Converter(LineSyntax input, OutputStyle output, std::vector<BatchConversion> conversions,
                     std::FILE* out, std::FILE* err, size_t batch_points)
    : input_(input),
      output_(std::move(output)),
      conversions_(std::move(conversions)),
      out_(out),
      err_(err),
      batch_points_(batch_points),
      round_lines_(batch_points * conversions_.size()),
      // cs2cs's defaults: centimetres for lengths, millimetres for heights beside angles.
      xy_format_(output_.number_format.value_or(NumberFormat::fixed(2))),
      z_format_(output_.number_format.value_or(NumberFormat::fixed(output_.geographic ? 3 : 2))) {
  for (Round& round : rounds_) {
    round.lines.reserve(round_lines_);
    round.slices.resize(conversions_.size());
  }
}

Converter::~Converter() {
  if (working_ != nullptr) wait_for_work(*working_);
}

bool Converter::convert_stream(std::FILE* in, const std::string& name) {
  LineReader reader(in);
  std::string line;
  uint64_t number = 0;
  while (write_error_ == 0) {
    // Before waiting for more input, what has been read goes out.
    if (reader.would_wait()) {
      flush();
      errno = 0;
      if (write_error_ == 0 && std::fflush(out_) != 0) write_error_ = errno != 0 ? errno : EIO;
    }
    if (!reader.next(&line)) break;
    add_line(line, name, ++number);
  }
  errno = reader.error();
  return reader.error() == 0;
}

void Converter::add_line(std::string_view line, const std::string& name, uint64_t number) {
  Round* round = filling_;
  // A round holds the lines of one input, so that reports can name it.
  if (!round->lines.empty() && round->name != name) {
    dispatch();
    round = filling_;
  }
  if (round->lines.empty()) {
    round->name = name;
    round->first_number = number;
  }
  round->lines.push_back({round->text.size(), line.size()});
  round->text.append(line);
  if (round->lines.size() >= round_lines_ || round->text.size() >= kMaxPendingText) dispatch();
}

// The filling round goes to the threads; the one before must be done first, as it uses
// the same conversions, and is written while this one is worked on.
void Converter::dispatch() {
  Round& round = *filling_;
  Round* before = working_;
  if (before != nullptr) wait_for_work(*before);
  start_work(round);
  working_ = &round;
  filling_ = &round == &rounds_[0] ? &rounds_[1] : &rounds_[0];  // idle, or written just below
  if (before != nullptr) write(*before);
}

void Converter::start_work(Round& round) {
  // A full round gives each conversion one batch; a shorter one is shared out evenly.
  const size_t lines = round.lines.size();
  const size_t per_slice = std::min(batch_points_, (lines + conversions_.size() - 1) / conversions_.size());
  for (size_t w = 0; w < conversions_.size(); ++w) {
    Slice& slice = round.slices[w];
    slice.first = std::min(lines, w * per_slice);
    slice.end = std::min(lines, slice.first + per_slice);
    if (slice.first == slice.end) continue;
    try {
      round.workers.emplace_back([this, &round, &slice, w] { work_on(round, slice, conversions_[w]); });
    } catch (const std::system_error&) {
      work_on(round, slice, conversions_[w]);  // no thread to be had: the work is done here instead
    }
  }
}

// Parse, convert in batches, format: everything a slice needs, on its own thread.
void Converter::work_on(Round& round, Slice& slice, BatchConversion& conversion) const {
  slice.coordinates_end.clear();
  slice.x.clear(), slice.y.clear(), slice.z.clear();
  const double scale = input_.geographic ? kRadiansPerDegree : 1.0;
  for (size_t i = slice.first; i < slice.end; ++i) {
    const std::string_view line(round.text.data() + round.lines[i].start, round.lines[i].length);
    const ParsedLine parsed = parse_line(line, input_);
    if (parsed.kind == LineKind::kPoint) {
      slice.coordinates_end.push_back(parsed.coordinates_end);
      slice.x.push_back(parsed.x * scale);
      slice.y.push_back(parsed.y * scale);
      slice.z.push_back(parsed.z);
    } else {
      slice.coordinates_end.push_back(parsed.kind == LineKind::kText ? kText : kNoCoordinates);
    }
  }
  for (size_t first = 0; first < slice.x.size(); first += batch_points_) {
    const size_t count = std::min(batch_points_, slice.x.size() - first);
    conversion(static_cast<int32_t>(count), slice.x.data() + first, slice.y.data() + first, slice.z.data() + first);
  }
  size_t point = 0;
  for (size_t i = slice.first; i < slice.end; ++i) {
    const std::string_view line(round.text.data() + round.lines[i].start, round.lines[i].length);
    const size_t end = slice.coordinates_end[i - slice.first];
    if (end == kText || end == kNoCoordinates) {
      if (end == kNoCoordinates) slice.reports.push_back({round.first_number + i, slice.output.size()});
      slice.output.append(line);
      slice.output += '\n';
    } else {
      format_point(slice.output, line, end, slice.x[point], slice.y[point], slice.z[point]);
      ++point;
    }
  }
}

void Converter::wait_for_work(Round& round) {
  for (std::thread& worker : round.workers) worker.join();
  round.workers.clear();
}

void Converter::flush() {
  if (working_ != nullptr) {
    wait_for_work(*working_);
    write(*working_);
    working_ = nullptr;
  }
  start_work(*filling_);
  wait_for_work(*filling_);
  write(*filling_);
}

void Converter::write_output(const char* data, size_t size) {
  if (size == 0 || write_error_ != 0) return;
  errno = 0;
  if (std::fwrite(data, 1, size, out_) != size || std::ferror(out_)) write_error_ = errno != 0 ? errno : EIO;
}

// The slices in order; each report goes out after the output that came before its
// line, so that it lines up with the output.
void Converter::write(Round& round) {
  for (Slice& slice : round.slices) {
    size_t written = 0;
    for (const Report& report : slice.reports) {
      write_output(slice.output.data() + written, report.output_offset - written);
      written = report.output_offset;
      if (write_error_ == 0) std::fflush(out_);
      ++lines_without_coordinates_;
      std::fprintf(err_, "qvnconv: %s:%llu: no coordinates in this line\n", round.name.c_str(),
                   static_cast<unsigned long long>(report.number));
    }
    write_output(slice.output.data() + written, slice.output.size() - written);
    slice.output.clear();
    slice.reports.clear();
    slice.first = slice.end = 0;
  }
  round.text.clear();
  round.lines.clear();
}

void Converter::format_point(std::string& out, std::string_view line, size_t coordinates_end, double first,
                             double second, double z) const {
  if (output_.echo) {
    out.append(line.substr(0, coordinates_end));
    out += '\t';
  }
  if (std::isnan(first) || std::isnan(second)) {
    // No position and no height: the height prints as cs2cs prints it then.
    out += output_.error_text;
    z = HUGE_VAL;
  } else {
    if (output_.latitude_first) std::swap(first, second);
    const bool x_first = !output_.latitude_first;
    if (output_.geographic && !output_.number_format) {
      append_dms(out, first, output_.dms, x_first ? 'E' : 'N', x_first ? 'W' : 'S');
      out += '\t';
      append_dms(out, second, output_.dms, x_first ? 'N' : 'E', x_first ? 'S' : 'W');
    } else {
      const double scale = output_.geographic ? kDegreesPerRadian : 1.0;
      xy_format_.append(out, first * scale);
      out += '\t';
      xy_format_.append(out, second * scale);
    }
  }
  out += ' ';
  z_format_.append(out, z);
  out.append(line.substr(coordinates_end));
  out += '\n';
}

}  // namespace qvnconv
