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

#include "input_reader.hpp"

namespace qvnconv {
namespace {

constexpr double kRadiansPerDegree = M_PI / 180.0;
constexpr double kDegreesPerRadian = 180.0 / M_PI;
constexpr size_t kLineBytes = 32;  // a generous guess at a coordinate line, for sizing rounds

}  // namespace

Converter::Converter(LineSyntax input, OutputStyle output, std::vector<BatchConversion> conversions,
                     std::FILE* out, std::FILE* err, size_t batch_points)
    : input_(input),
      output_(std::move(output)),
      conversions_(std::move(conversions)),
      conversion_turns_(conversions_.size()),
      out_(out),
      err_(err),
      batch_points_(batch_points),
      round_bytes_(batch_points * kLineBytes * conversions_.size()),
      // cs2cs's defaults: centimetres for lengths, millimetres for heights beside angles.
      xy_format_(output_.number_format.value_or(NumberFormat::fixed(2))),
      z_format_(output_.number_format.value_or(NumberFormat::fixed(output_.geographic ? 3 : 2))) {
  for (Round& round : rounds_) round.slices.resize(std::max<size_t>(conversions_.size(), 2));
}

Converter::~Converter() {
  if (working_ != nullptr) wait_for_work(*working_);
}

bool Converter::convert_stream(std::FILE* in, const std::string& name) {
  InputReader reader(in);
  // A round holds the lines of one input, so that reports can name it.
  if (!filling_->text.empty()) dispatch();
  filling_->name = name;
  filling_->input = ++inputs_;
  while (write_error_ == 0) {
    // Before waiting for more input, what has been read goes out.
    if (reader.would_wait()) {
      flush();
      errno = 0;
      if (write_error_ == 0 && std::fflush(out_) != 0) write_error_ = errno != 0 ? errno : EIO;
    }
    Round& round = *filling_;
    const size_t had = round.text.size();
    // A line longer than a round makes the round grow until the line is whole.
    const size_t room = had < round_bytes_ ? round_bytes_ - had : had;
    if (reader.read_into(round.text, room) == 0) break;
    const size_t last_newline = round.text.rfind('\n');
    if (last_newline != std::string::npos) round.complete = last_newline + 1;
    if (round.text.size() >= round_bytes_ && round.complete != 0) dispatch();
  }
  // At the end, a last line without a newline is whole too; after a failed read, the
  // line that the failure cut is dropped.
  Round& round = *filling_;
  if (reader.error() == 0) round.complete = round.text.size();
  round.text.resize(round.complete);
  errno = reader.error();
  return reader.error() == 0;
}

// The filling round's whole lines go to the threads; the one before must be done
// first, as it uses the same conversions, and is written while this one is worked on.
// The cut line at the end starts the next round.
void Converter::dispatch() {
  Round& round = *filling_;
  carry_.assign(round.text, round.complete);
  round.text.resize(round.complete);
  Round* before = working_;
  if (before != nullptr) wait_for_work(*before);
  start_work(round);
  working_ = &round;
  filling_ = &round == &rounds_[0] ? &rounds_[1] : &rounds_[0];  // idle, or written just below
  if (before != nullptr) write(*before);
  filling_->text = carry_;
  filling_->complete = 0;
  filling_->name = round.name;
  filling_->input = round.input;
}

// Each slice takes an even share of the text, cut after the first newline at or after
// its share's end. A lone conversion still gets two slices, taking turns at it: while
// one slice converts, the other cuts and parses or formats its lines.
void Converter::start_work(Round& round) {
  const char* text = round.text.data();
  const size_t size = round.text.size(), count = round.slices.size();
  size_t begin = 0;
  for (size_t w = 0; w < count; ++w) {
    Slice& slice = round.slices[w];
    size_t end = size;
    if (w + 1 < count) {
      const size_t guess = std::max(begin, size / count * (w + 1));
      const void* newline = guess < size ? std::memchr(text + guess, '\n', size - guess) : nullptr;
      if (newline != nullptr) end = static_cast<const char*>(newline) - text + 1;
    }
    slice.begin = begin, slice.end = end;
    begin = end;
    if (slice.begin == slice.end) continue;
    const size_t c = w % conversions_.size();
    try {
      round.workers.emplace_back([this, text, &slice, c] { work_on(text, slice, c); });
    } catch (const std::system_error&) {
      work_on(text, slice, c);  // no thread to be had: the work is done here instead
    }
  }
}

// Cut into lines, parse, convert in batches, format: everything a slice needs, on its
// own thread.
void Converter::work_on(const char* text, Slice& slice, size_t conversion) {
  slice.lines.clear();
  slice.x.clear(), slice.y.clear(), slice.z.clear();
  const double scale = input_.geographic ? kRadiansPerDegree : 1.0;
  for (size_t start = slice.begin; start < slice.end;) {
    const void* newline = std::memchr(text + start, '\n', slice.end - start);
    const size_t length = newline != nullptr ? static_cast<const char*>(newline) - (text + start) : slice.end - start;
    const ParsedLine parsed = parse_line(std::string_view(text + start, length), input_);
    size_t coordinates_end = parsed.kind == LineKind::kText ? kText : kNoCoordinates;
    if (parsed.kind == LineKind::kPoint) {
      coordinates_end = parsed.coordinates_end;
      slice.x.push_back(parsed.x * scale);
      slice.y.push_back(parsed.y * scale);
      slice.z.push_back(parsed.z);
    }
    slice.lines.push_back({start, length, coordinates_end});
    start += length + 1;
  }
  {
    const std::lock_guard<std::mutex> turn(conversion_turns_[conversion]);
    for (size_t first = 0; first < slice.x.size(); first += batch_points_) {
      const size_t count = std::min(batch_points_, slice.x.size() - first);
      conversions_[conversion](static_cast<int32_t>(count), slice.x.data() + first, slice.y.data() + first,
                               slice.z.data() + first);
    }
  }
  size_t point = 0;
  for (size_t i = 0; i < slice.lines.size(); ++i) {
    const Line& line = slice.lines[i];
    const std::string_view line_text(text + line.start, line.length);
    if (line.coordinates_end == kText || line.coordinates_end == kNoCoordinates) {
      if (line.coordinates_end == kNoCoordinates) slice.reports.push_back({i, slice.output.size()});
      slice.output.append(line_text);
      slice.output += '\n';
    } else {
      format_point(slice.output, line_text, line.coordinates_end, slice.x[point], slice.y[point], slice.z[point]);
      ++point;
    }
  }
}

void Converter::wait_for_work(Round& round) {
  for (std::thread& worker : round.workers) worker.join();
  round.workers.clear();
}

// Everything read so far goes out; only a line still being read waits.
void Converter::flush() {
  dispatch();
  wait_for_work(*working_);
  write(*working_);
  working_ = nullptr;
}

void Converter::write_output(const char* data, size_t size) {
  if (size == 0 || write_error_ != 0) return;
  errno = 0;
  if (std::fwrite(data, 1, size, out_) != size || std::ferror(out_)) write_error_ = errno != 0 ? errno : EIO;
}

// The slices in order; each report goes out after the output that came before its
// line, so that it lines up with the output.
void Converter::write(Round& round) {
  if (round.input != written_input_) written_input_ = round.input, written_lines_ = 0;
  for (Slice& slice : round.slices) {
    size_t written = 0;
    for (const Report& report : slice.reports) {
      write_output(slice.output.data() + written, report.output_offset - written);
      written = report.output_offset;
      if (write_error_ == 0) std::fflush(out_);
      ++lines_without_coordinates_;
      std::fprintf(err_, "qvnconv: %s:%llu: no coordinates in this line\n", round.name.c_str(),
                   static_cast<unsigned long long>(written_lines_ + report.line + 1));
    }
    write_output(slice.output.data() + written, slice.output.size() - written);
    written_lines_ += slice.lines.size();
    slice.output.clear();
    slice.reports.clear();
    slice.lines.clear();
    slice.begin = slice.end = 0;
  }
  round.text.clear();
  round.complete = 0;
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
