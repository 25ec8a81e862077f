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
      round_points_(batch_points * conversions_.size()),
      // cs2cs's defaults: centimetres for lengths, millimetres for heights beside angles.
      xy_format_(output_.number_format.value_or(NumberFormat::fixed(2))),
      z_format_(output_.number_format.value_or(NumberFormat::fixed(output_.geographic ? 3 : 2))) {
  for (Round& round : rounds_) {
    round.pending.reserve(round_points_);
    round.x.reserve(round_points_);
    round.y.reserve(round_points_);
    round.z.reserve(round_points_);
  }
}

Converter::~Converter() {
  if (converting_ != nullptr) wait_for_conversion(*converting_);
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
  const ParsedLine parsed = parse_line(line, input_);
  if (parsed.kind == LineKind::kNoCoordinates) {
    // Written out after what came before it, so the report lines up with the output.
    flush();
    ++lines_without_coordinates_;
    std::fprintf(err_, "qvnconv: %s:%llu: no coordinates in this line\n", name.c_str(),
                 static_cast<unsigned long long>(number));
  }
  Round& round = *filling_;
  Pending entry{round.text.size(), line.size(), kNoPoint};
  round.text.append(line);
  if (parsed.kind == LineKind::kPoint) {
    entry.coordinates_end = parsed.coordinates_end;
    const double scale = input_.geographic ? kRadiansPerDegree : 1.0;
    round.x.push_back(parsed.x * scale);
    round.y.push_back(parsed.y * scale);
    round.z.push_back(parsed.z);
  }
  round.pending.push_back(entry);
  if (round.x.size() < round_points_ && round.pending.size() < round_points_ &&
      round.text.size() < kMaxPendingText)
    return;

  // The round is full: the one before must be done first, as it uses the same
  // conversions; it is written while this one converts.
  Round* before = converting_;
  if (before != nullptr) wait_for_conversion(*before);
  start_conversion(round);
  converting_ = &round;
  filling_ = &round == &rounds_[0] ? &rounds_[1] : &rounds_[0];  // idle, or written just below
  if (before != nullptr) write(*before);
}

void Converter::start_conversion(Round& round) {
  const size_t points = round.x.size();
  const size_t batches = (points + batch_points_ - 1) / batch_points_;
  // Conversion w takes batches w, w + W, ...: each batch is one transform call.
  auto run = [this, &round, points, batches](size_t w) {
    for (size_t b = w; b < batches; b += conversions_.size()) {
      const size_t first = b * batch_points_;
      const size_t count = std::min(batch_points_, points - first);
      conversions_[w](static_cast<int32_t>(count), round.x.data() + first, round.y.data() + first,
                      round.z.data() + first);
    }
  };
  for (size_t w = 0; w < std::min(batches, conversions_.size()); ++w) {
    try {
      round.workers.emplace_back(run, w);
    } catch (const std::system_error&) {
      run(w);  // no thread to be had: the batches are converted here instead
    }
  }
}

void Converter::wait_for_conversion(Round& round) {
  for (std::thread& worker : round.workers) worker.join();
  round.workers.clear();
}

void Converter::flush() {
  if (converting_ != nullptr) {
    wait_for_conversion(*converting_);
    write(*converting_);
    converting_ = nullptr;
  }
  start_conversion(*filling_);
  wait_for_conversion(*filling_);
  write(*filling_);
}

void Converter::write(Round& round) {
  size_t point = 0;
  for (const Pending& entry : round.pending) {
    const std::string_view line(round.text.data() + entry.start, entry.length);
    if (entry.coordinates_end == kNoPoint) {
      output_text_.append(line);
      output_text_ += '\n';
    } else {
      write_point(round, line, entry.coordinates_end, point++);
    }
  }
  if (!output_text_.empty() && write_error_ == 0) {
    errno = 0;
    if (std::fwrite(output_text_.data(), 1, output_text_.size(), out_) != output_text_.size() || std::ferror(out_))
      write_error_ = errno != 0 ? errno : EIO;
  }
  output_text_.clear();
  round.text.clear();
  round.pending.clear();
  round.x.clear();
  round.y.clear();
  round.z.clear();
}

void Converter::write_point(const Round& round, std::string_view line, size_t coordinates_end,
                            size_t point) {
  std::string& out = output_text_;
  if (output_.echo) {
    out.append(line.substr(0, coordinates_end));
    out += '\t';
  }
  double first = round.x[point], second = round.y[point], z = round.z[point];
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
