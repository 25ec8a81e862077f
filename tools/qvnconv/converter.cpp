#include "converter.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <system_error>
#include <thread>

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
  pending_.reserve(round_points_);
  x_.reserve(round_points_);
  y_.reserve(round_points_);
  z_.reserve(round_points_);
}

void Converter::convert_stream(std::FILE* in, const std::string& name) {
  char* buffer = nullptr;
  size_t capacity = 0;
  uint64_t number = 0;
  for (ssize_t n; (n = getline(&buffer, &capacity, in)) >= 0;) {
    size_t length = static_cast<size_t>(n);
    if (length > 0 && buffer[length - 1] == '\n') --length;
    add_line(std::string_view(buffer, length), name, ++number);
  }
  std::free(buffer);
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
  Pending entry{text_.size(), line.size(), kNoPoint};
  text_.append(line);
  if (parsed.kind == LineKind::kPoint) {
    entry.coordinates_end = parsed.coordinates_end;
    const double scale = input_.geographic ? kRadiansPerDegree : 1.0;
    x_.push_back(parsed.x * scale);
    y_.push_back(parsed.y * scale);
    z_.push_back(parsed.z);
  }
  pending_.push_back(entry);
  if (x_.size() >= round_points_ || pending_.size() >= round_points_ || text_.size() >= kMaxPendingText)
    flush();
}

void Converter::convert_round() {
  const size_t points = x_.size();
  const size_t batches = (points + batch_points_ - 1) / batch_points_;
  // Conversion w takes batches w, w + W, ...: each batch is one transform call.
  auto run = [&](size_t w) {
    for (size_t b = w; b < batches; b += conversions_.size()) {
      const size_t first = b * batch_points_;
      const size_t count = std::min(batch_points_, points - first);
      conversions_[w](static_cast<int32_t>(count), x_.data() + first, y_.data() + first, z_.data() + first);
    }
  };
  std::vector<std::thread> helpers;
  const size_t used = std::min(batches, conversions_.size());
  for (size_t w = 1; w < used; ++w) {
    try {
      helpers.emplace_back(run, w);
    } catch (const std::system_error&) {
      run(w);  // no thread to be had: the batches are converted here instead
    }
  }
  if (used > 0) run(0);
  for (std::thread& helper : helpers) helper.join();
}

void Converter::flush() {
  convert_round();
  size_t point = 0;
  for (const Pending& entry : pending_) {
    const std::string_view line(text_.data() + entry.start, entry.length);
    if (entry.coordinates_end == kNoPoint) {
      output_text_.append(line);
      output_text_ += '\n';
    } else {
      write_point(line, entry.coordinates_end, point++);
    }
  }
  if (!output_text_.empty()) std::fwrite(output_text_.data(), 1, output_text_.size(), out_);
  output_text_.clear();
  text_.clear();
  pending_.clear();
  x_.clear();
  y_.clear();
  z_.clear();
}

void Converter::write_point(std::string_view line, size_t coordinates_end, size_t point) {
  std::string& out = output_text_;
  if (output_.echo) {
    out.append(line.substr(0, coordinates_end));
    out += '\t';
  }
  double first = x_[point], second = y_[point], z = z_[point];
  if (std::isnan(first) || std::isnan(second)) {
    // No position and no height: the height prints as cs2cs prints it then.
    out += "*\t*";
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
