// Fuzzes the value readers of definition text and the grid list parser with
// arbitrary bytes. The first byte picks the count for the integer reader, the byte
// to search for, and which host allocation of the grid list parse fails (its value
// modulo 8, 0 for none: the seeds begin with "H", 72); the rest is
// the text. Every result is checked against what the readers promise.
#include <cstdint>
#include <cstring>
#include <string>

#include "definitions/numbers.hpp"
#include "fuzz_host.hpp"
#include "host/memory.hpp"
#include "transform/grid_list.hpp"
#include "transform/grid_record.hpp"

namespace {

using qvnfuzz::finding;

// The end may equal text + limit, just past the last character allowed. Callers start it at null,
// so a reader that never sets it fails here too.
void check_within(const char* what, const char* text, const char* end, size_t limit) {
  if (end < text || end > text + limit) finding("%s: end position %td outside 0..%zu", what, end - text, limit);
}

void number_readers(const char* text, size_t length) {
  const char* comma = std::strchr(text, ',');
  // A number has to end at the first comma: for "12,5" the end may be at most 2 characters in.
  const size_t visible = comma != nullptr ? static_cast<size_t>(comma - text) : length;
  const char* end = nullptr;
  qvn::read_number_end(text, &end);
  check_within("number reader", text, end, visible);
  qvn::read_number(text);
}

void angle_reader(const char* text, size_t length) {
  const char* end = nullptr;
  const int32_t fault = qvn::read_angle(text, &end).fault;
  check_within("angle reader", text, end, length);
  // Besides success, only a malformed angle (-16) and an unreadable number (-50) are accepted.
  if (fault != 0 && fault != -16 && fault != -50) finding("angle reader found fault %d", fault);
  // Runs the path without an end pointer; the result is dropped.
  qvn::read_angle(text, nullptr);
}

void integer_reader(const char* text, size_t length, uint8_t selector) {
  // A negative count means up to the terminator. The last count lies in 0..length: selector 72
  // with 4 characters gives 72 % 5 = 2. Adding 1 also keeps the modulo valid for empty text.
  const int32_t counts[] = {-1, static_cast<int32_t>(length), static_cast<int32_t>(selector % (length + 1))};
  for (int32_t count : counts) {
    for (bool signs : {true, false}) {
      // Both start at -1, a value the checks below reject, so an output left unset is noticed
      // wherever 0 is required.
      int32_t examined = -1, value = -1;
      const int32_t status = qvn::read_integer(text, count, signs, &examined, &value);
      const int32_t limit = count < 0 ? static_cast<int32_t>(length) : count;
      if (status < 0 || status > 3) finding("integer reader status %d", status);
      if (examined < 0 || examined > limit) finding("integer reader examined %d of %d", examined, limit);
      if (status == 3 && value != 0) finding("integer overflow gave %d, not 0", value);
      if (status != 0 && status != 3 && value != 0) finding("no digits gave %d", value);
    }
  }
}

void byte_searches(const char* text, size_t length, char byte) {
  // This search covers the full length, zero bytes included, so memchr is its reference. find_char
  // stops at the terminator: with the bytes a, b, 0, c, a search for c gives 3 here and null
  // there.
  const int32_t at = qvn::char_search(text, static_cast<int32_t>(length), byte);
  if (at < -1 || at >= static_cast<int32_t>(length)) finding("character search gave %d", at);
  const void* first = std::memchr(text, byte, length);
  const int32_t expected = first != nullptr ? static_cast<int32_t>(static_cast<const char*>(first) - text) : -1;
  if (at != expected) finding("character search gave %d, the first is at %d", at, expected);
  const char* found = qvn::find_char(text, byte);
  // strchr would return the terminator for a zero byte, but find_char has to return null.
  const char* expected_found = byte != '\0' ? std::strchr(text, byte) : nullptr;
  if (found != expected_found) finding("find character gave %p, not %p", found, expected_found);
}

void grid_list_parser(const char* text, uint8_t selector) {
  qvnhost::Host& host = qvnfuzz::host();
  const size_t baseline = host.live_blocks();
  size_t commas = 0;
  for (const char* p = text; *p != '\0'; ++p) commas += *p == ',';
  host.fail_allocation_at(selector % 8);  // 0: no failure
  // Starts at a value the check below rejects, so a parser that never writes the code is caught.
  int32_t code = 1;
  const qvn::GridList list = qvn::grid_list_parse(text, &code);
  // Disarmed at once, since a short list may finish before the chosen allocation comes up and the
  // failure would hit later work.
  host.fail_allocation_at(0);
  if (code != 0 && code != -38) finding("grid list parser code %d", code);
  if (list.records == nullptr) {
    if (host.live_blocks() != baseline) finding("a failed grid list parse left %zu blocks", host.live_blocks() - baseline);
    return;
  }
  if (code != 0) finding("a grid list came with code %d", code);
  // Commas separate names, so "a,b" yields at most two records.
  if (list.count < 0 || static_cast<size_t>(list.count) > commas + 1) finding("%d records for %zu commas", list.count, commas);
  for (int32_t i = 0; i < list.count; ++i) {
    const qvn::GridRecord* r = list.records[i];
    if (std::strlen(r->name) > qvn::kGridNameLimit || std::strcmp(r->format, "missing") != 0 ||
        r->file_name != nullptr || r->offset != 0 || r->table != nullptr || r->next != nullptr ||
        r->child != nullptr)
      finding("grid record %d is not an empty \"missing\" record", i);
  }
  // One block for the pointer array plus one per record, which also holds the name: two records
  // make three blocks.
  if (host.live_blocks() != baseline + 1 + static_cast<size_t>(list.count))
    finding("%zu blocks for a list of %d records", host.live_blocks() - baseline, list.count);
  // Records go first, because their addresses are in the array released last.
  for (int32_t i = 0; i < list.count; ++i) qvn::grid_record_release(list.records[i]);
  qvn::memory_release(list.records);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Fetched before any reader runs, because the first call hands the module its context.
  qvnhost::Host& host = qvnfuzz::host();
  if (size == 0) return 0;
  const uint8_t selector = data[0];
  // The copy adds the terminating zero that the fuzzer's buffer does not promise.
  const std::string owned(reinterpret_cast<const char*>(data + 1), size - 1);
  const char* text = owned.c_str();
  const size_t length = std::strlen(text);  // the readers stop at the first zero byte

  number_readers(text, length);
  angle_reader(text, length);
  integer_reader(text, length, selector);
  // Gets the whole input, embedded zero bytes included, unlike the readers above.
  byte_searches(owned.data(), owned.size(), static_cast<char>(selector));
  grid_list_parser(text, selector);
  // Compared with zero, not a baseline, so it also catches blocks that the readers left before the
  // grid list parser took its own baseline.
  if (host.live_blocks() != 0) finding("%zu host blocks left", host.live_blocks());
  return 0;
}
