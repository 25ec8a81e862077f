// Message set 275 of this host: the texts of the error table's rows (under the
// message number of each code) and the definition texts of the named datums.
#include <span>

#include "host_impl.hpp"

namespace qvnhost {
namespace {

struct MessageRow {
  int32_t number;
  const char* text;  // null: no text of the row's own
};

#define QVN_CODE_TEXT(c_name, cxx_name, code, transient, text, meaning) {QVN_MESSAGE_OF(code), text},
#define QVN_SPARE_TEXT(code, transient, text) {QVN_MESSAGE_OF(code), text},
constexpr MessageRow kErrorTexts[] = {QVN_ERROR_CODES(QVN_CODE_TEXT, QVN_SPARE_TEXT)};
#undef QVN_SPARE_TEXT
#undef QVN_CODE_TEXT

#define QVN_DATUM_TEXT(message, datum, text) {message, text},
constexpr MessageRow kDatumDefinitions[] = {QVN_DATUM_DEFINITIONS(QVN_DATUM_TEXT)};
#undef QVN_DATUM_TEXT

constexpr std::span<const MessageRow> kSources[] = {kErrorTexts, kDatumDefinitions};

// Codes that share a message share its one text, and no datum definition takes the
// number of an error text.
constexpr int texts_under(int32_t number) {
  int texts = 0;
  for (std::span<const MessageRow> rows : kSources)
    for (const MessageRow& row : rows) texts += row.text != nullptr && row.number == number;
  return texts;
}
constexpr bool one_text_per_number() {
  for (std::span<const MessageRow> rows : kSources)
    for (const MessageRow& row : rows)
      if (texts_under(row.number) > 1) return false;
  return true;
}
static_assert(one_text_per_number(), "a message number with two texts");

}  // namespace

const std::map<int32_t, std::string>& default_messages() {
  static const std::map<int32_t, std::string> messages = [] {
    std::map<int32_t, std::string> store;
    for (std::span<const MessageRow> rows : kSources)
      for (const MessageRow& row : rows)
        if (row.text != nullptr) store.emplace(row.number, row.text);
    return store;
  }();
  return messages;
}

}  // namespace qvnhost
