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
constexpr size_t kLineBytes = 16;  // about a coordinate line, for sizing rounds

// The height of a line whose height is no number: the word after its coordinates.
std::string_view height_of(std::string_view line, LineSyntax syntax) {
  const std::string_view rest = line.substr(parse_line(line, syntax).coordinates_end);
  const size_t from = std::min(rest.find_first_not_of(" \t\r\v\f"), rest.size());
  return rest.substr(from, rest.find_first_of(" \t\r\v\f", from) - from);
}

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
      round_bytes_(batch_points * kLineBytes * std::max<size_t>(conversions_.size(), 2)),
      // cs2cs's defaults: centimetres for lengths, millimetres for heights beside angles.
      xy_format_(output_.number_format.value_or(NumberFormat::fixed(2))
                     .with_zero_trace(output_.geographic ? kAngleZeroTrace : kLengthZeroTrace)),
      z_format_(output_.number_format.value_or(NumberFormat::fixed(output_.geographic ? 3 : 2))
                    .with_zero_trace(kLengthZeroTrace)) {
  const size_t slices = std::max<size_t>(conversions_.size(), 2);
  for (Round& each : rounds_) each.slices.resize(slices);
  for (size_t slice = 0; slice < slices; ++slice) {
    try {
      workers_.emplace_back([this, slice] { work(slice); });
    } catch (const std::system_error&) {
      break;  // no thread to be had: the slices left are worked on by the caller's thread
    }
  }
}

Converter::~Converter() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    handed_out_.notify_all();
  }
  for (std::thread& worker : workers_) worker.join();
}

bool Converter::convert_stream(std::FILE* in, const std::string& name) {
  InputReader reader(in);
  // A round holds the lines of one input, so that reports can name it.
  if (!round(handed_).text.empty()) hand_out();
  round(handed_).name = name;
  round(handed_).input = ++inputs_;
  while (write_error_ == 0) {
    // Before waiting for more input, what has been read goes out.
    if (reader.would_wait()) {
      flush();
      errno = 0;
      if (write_error_ == 0 && std::fflush(out_) != 0) write_error_ = errno != 0 ? errno : EIO;
    }
    Round& filling = round(handed_);
    const size_t had = filling.text.size();
    // A line longer than a round makes the round grow until the line is whole.
    const size_t room = had < round_bytes_ ? round_bytes_ - had : had;
    if (reader.read_into(filling.text, room) == 0) break;
    const size_t last_newline = filling.text.rfind('\n');
    if (last_newline != std::string::npos) filling.complete = last_newline + 1;
    if (filling.text.size() >= round_bytes_ && filling.complete != 0) hand_out();
  }
  // At the end, a last line without a newline is whole too; after a failed read, the
  // line that the failure cut is dropped, and after a failed write everything read
  // and not yet handed out (which may begin with a cut line).
  Round& filling = round(handed_);
  if (write_error_ != 0) filling.complete = 0;
  else if (reader.error() == 0) filling.complete = filling.text.size();
  filling.text.resize(filling.complete);
  errno = reader.error();
  return reader.error() == 0;
}

// The filling round's whole lines go to the workers; the cut line at its end starts
// the next round, once a round is free for it (written out).
void Converter::hand_out() {
  Round& handed = round(handed_);
  carry_.assign(handed.text, handed.complete);
  handed.text.resize(handed.complete);
  cut_into_slices(handed);
  handed.slices_done = 0;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    ++handed_;
    handed_out_.notify_all();
  }
  for (size_t slice = workers_.size(); slice < handed.slices.size(); ++slice) {
    work_on(handed.text.data(), handed.slices[slice], slice % conversions_.size());
    finish_slice(handed);
  }
  write_rounds(handed_ >= kRounds ? handed_ - kRounds + 1 : 0);
  Round& next = round(handed_);
  next.text = carry_;
  next.complete = 0;
  next.name = handed.name;
  next.input = handed.input;
}

// Each slice takes an even share of the text, cut after the first newline at or after
// its share's end. A lone conversion still gets two slices, taking turns at it: while
// one slice converts, the other cuts and parses or formats its lines.
void Converter::cut_into_slices(Round& cut) {
  const char* text = cut.text.data();
  const size_t size = cut.text.size(), count = cut.slices.size();
  size_t begin = 0;
  for (size_t w = 0; w < count; ++w) {
    size_t end = size;
    if (w + 1 < count) {
      const size_t guess = std::max(begin, size / count * (w + 1));
      const void* newline = guess < size ? std::memchr(text + guess, '\n', size - guess) : nullptr;
      if (newline != nullptr) end = static_cast<const char*>(newline) - text + 1;
    }
    cut.slices[w].begin = begin, cut.slices[w].end = end;
    begin = end;
  }
}

// A worker: its slice of every round handed out, in order, until the converter stops.
void Converter::work(size_t slice) {
  for (uint64_t number = 0;; ++number) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      handed_out_.wait(lock, [&] { return number < handed_ || stopping_; });
      if (number >= handed_) return;
    }
    Round& handed = round(number);
    work_on(handed.text.data(), handed.slices[slice], slice % conversions_.size());
    finish_slice(handed);
  }
}

// Signalled under the lock, as race checkers such as valgrind's drd expect.
void Converter::finish_slice(Round& handed) {
  const std::lock_guard<std::mutex> lock(mutex_);
  if (++handed.slices_done == handed.slices.size()) slice_done_.notify_one();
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
    size_t coordinates_end = parsed.kind == LineKind::kText       ? kText
                             : parsed.kind == LineKind::kBadHeight ? kBadHeight
                                                                   : kNoCoordinates;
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
    if (line.coordinates_end == kText || line.coordinates_end == kNoCoordinates || line.coordinates_end == kBadHeight) {
      if (line.coordinates_end == kNoCoordinates) slice.reports.push_back({i, slice.output.size(), {}});
      if (line.coordinates_end == kBadHeight) slice.reports.push_back({i, slice.output.size(), height_of(line_text, input_)});
      slice.output.append(line_text);
      slice.output += '\n';
    } else {
      format_point(slice.output, line_text, line.coordinates_end, slice.x[point], slice.y[point], slice.z[point]);
      ++point;
    }
  }
}

// Everything read so far goes out; only a line still being read waits.
void Converter::flush() {
  if (round(handed_).complete != 0) hand_out();
  write_rounds(handed_);
}

// Writes the rounds in order: waiting for each until `until` is reached, then the ones
// that are already done.
void Converter::write_rounds(uint64_t until) {
  while (written_ < handed_) {
    Round& oldest = round(written_);
    {
      std::unique_lock<std::mutex> lock(mutex_);
      const auto done = [&] { return oldest.slices_done == oldest.slices.size(); };
      if (written_ < until) {
        slice_done_.wait(lock, done);
      } else if (!done()) {
        return;
      }
    }
    write(oldest);
    ++written_;
  }
}

void Converter::write_output(const char* data, size_t size) {
  if (size == 0 || write_error_ != 0) return;
  errno = 0;
  if (std::fwrite(data, 1, size, out_) != size || std::ferror(out_)) write_error_ = errno != 0 ? errno : EIO;
}

// The slices in order; each report goes out after the output that came before its
// line, so that it lines up with the output.
void Converter::write(Round& done) {
  if (done.input != written_input_) written_input_ = done.input, written_lines_ = 0;
  for (Slice& slice : done.slices) {
    size_t written = 0;
    for (const Report& report : slice.reports) {
      write_output(slice.output.data() + written, report.output_offset - written);
      written = report.output_offset;
      // Once the output has failed, the run ends with that message alone.
      if (write_error_ != 0) break;
      if (write_error_ == 0) std::fflush(out_);
      ++lines_without_coordinates_;
      const unsigned long long line = written_lines_ + report.line + 1;
      if (report.height.empty())
        std::fprintf(err_, "qvnconv: %s:%llu: no coordinates in this line\n", done.name.c_str(), line);
      else
        std::fprintf(err_, "qvnconv: %s:%llu: the height \"%.*s\" is no number (cs2cs would read only its start)\n",
                     done.name.c_str(), line, static_cast<int>(report.height.size()), report.height.data());
    }
    write_output(slice.output.data() + written, slice.output.size() - written);
    written_lines_ += slice.lines.size();
    slice.output.clear();
    slice.reports.clear();
    slice.lines.clear();
    slice.begin = slice.end = 0;
  }
  done.text.clear();
  done.complete = 0;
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
