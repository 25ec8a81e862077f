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

#define QVN_CODE_TEXT(c_name, cxx_name, code, transient, message, text, meaning) {message, text},
#define QVN_SPARE_TEXT(code, transient, message, text) {message, text},
constexpr MessageRow kErrorTexts[] = {QVN_ERROR_CODES(QVN_CODE_TEXT, QVN_SPARE_TEXT)};
#undef QVN_SPARE_TEXT
#undef QVN_CODE_TEXT

constexpr MessageRow kDatumDefinitions[] = {
    {275, "towgs84=0,0,0"},
    {276, "towgs84=-199.87,74.79,246.62"},
    {277, "towgs84=0,0,0"},
    {278, "nadgrids=@conus,@alaska,@ntv2_0.gsb,@ntv1_can.dat"},
    {279, "towgs84=598.1,73.7,418.2,0.202,0.045,-2.455,6.7"},
    {280, "towgs84=-263.0,6.0,431.0"},
    {281, "towgs84=577.326,90.129,463.919,5.137,1.474,5.297,2.4232"},
    {282, "towgs84=482.530,-130.596,564.557,-1.042,-0.214,-0.631,8.15"},
    {283, "towgs84=59.47,-5.04,187.44,0.47,-0.1,1.024,-4.5993"},
    {284, "towgs84=446.448,-125.157,542.060,0.1502,0.2470,0.8421,-20.4894"},
};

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
