// What qvnconv says about the two definitions beside converting them: what the
// module leaves out of them, and -v's listing of them as the module holds them.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>

#include "module_conversion.hpp"

namespace qvnconv {
namespace {

// Entries that say nothing to the module's lookups on purpose, and the grids, which the
// grid-shift notices cover (nadgrids is read only when the first transform needs them).
bool needs_no_notice(const char* entry) {
  for (const char* key : {"no_defs", "type=crs", "nadgrids=", "geoidgrids="})
    if (std::strncmp(entry, key, std::strlen(key)) == 0) return true;
  return false;
}

// The null grid shifts nothing, so leaving it out changes nothing: a list that names
// only it (as +nadgrids=@null, PROJ's way of saying "already WGS84") needs no warning.
bool names_only_the_null_grid(const qvn::ParamEntry* params) {
  for (const qvn::ParamEntry* entry = params; entry != nullptr; entry = entry->next) {
    if (std::strncmp(entry->text, "nadgrids=", 9) != 0) continue;
    const std::string value = entry->text + 9;
    return value == "@null" || value == "null";
  }
  return false;
}

// The module makes an entry for each "+" at the start of the definition or after a
// blank, tab or line feed; the datum step's own entries follow those.
size_t own_entry_count(const std::string& definition) {
  size_t count = 0;
  for (size_t i = 0; i < definition.size(); ++i)
    if (definition[i] == '+' && (i == 0 || std::strchr(" \t\n", definition[i - 1]) != nullptr)) ++count;
  return count;
}

std::string key_of(const char* entry) { return std::string(entry, std::strcspn(entry, "=")); }

const qvn::ParamEntry* find_key(const qvn::ParamEntry* params, const std::string& key) {
  for (const qvn::ParamEntry* entry = params; entry != nullptr; entry = entry->next)
    if (key_of(entry->text) == key) return entry;
  return nullptr;
}

// The datum step's entries that no lookup used: "+datum=NAME" brought them, and the
// definition's entry of the same key, if any, took their place.
struct DatumEntry {
  const qvn::ParamEntry* entry;
  const qvn::ParamEntry* replacement;  // null when other entries decided (+R for an ellps)
  bool same_value;                     // the replacement says the same: nothing to tell
};

std::vector<DatumEntry> unused_datum_entries(const qvn::CoordSystem& system, const std::string& definition) {
  std::vector<DatumEntry> out;
  const size_t own = own_entry_count(definition);
  size_t index = 0;
  for (const qvn::ParamEntry* entry = system.params; entry != nullptr; entry = entry->next, ++index) {
    if (index < own || (entry->used & 1) != 0 || needs_no_notice(entry->text)) continue;
    const qvn::ParamEntry* first = find_key(system.params, key_of(entry->text));
    const qvn::ParamEntry* replacement = first != entry ? first : nullptr;
    out.push_back({entry, replacement, replacement != nullptr && std::strcmp(replacement->text, entry->text) == 0});
  }
  return out;
}

bool is_datum_entry(const std::vector<DatumEntry>& entries, const qvn::ParamEntry* entry) {
  return std::any_of(entries.begin(), entries.end(), [&](const DatumEntry& d) { return d.entry == entry; });
}

}  // namespace

ModuleConversion::Notices ModuleConversion::notices() const {
  Notices out;
  const struct {
    const char* side;
    const qvn::CoordSystem* system;
    const std::string& definition;
    const std::vector<PartReading>& readings;
  } sides[] = {{names_.source, source_, source_text_, source_readings_},
               {names_.destination, destination_, destination_text_, destination_readings_}};
  for (const auto& s : sides) {
    const std::string named = std::string("the ") + s.side + " definition \"" + s.definition + "\"";
    if (!s.readings.empty()) {
      std::string readings;
      for (const PartReading& reading : s.readings)
        readings += (readings.empty() ? "+" : "; +") + std::string(reading.entry->text) + " " + reading.reading;
      out.partly_read.push_back({s.side, s.definition, readings});
    }
    if (s.system->datum_type == qvn::kDatumGridShift && !names_only_the_null_grid(s.system->params))
      out.grid_shifts.push_back(named + " names a grid-shift datum; qvncart applies no grid shift, so the "
                                        "points pass that step unshifted");
    if (const qvn::ParamEntry* geoid = find_key(s.system->params, "geoidgrids"); geoid != nullptr)
      out.grid_shifts.push_back(named + " has +" + geoid->text + "; qvncart applies no vertical grid, so the "
                                        "heights pass that step unshifted");
    // The module keeps a towgs84 value as it read; one that is no number fails every
    // point that the shift reaches.
    const bool shifts = s.system->datum_type == qvn::kDatum3Param || s.system->datum_type == qvn::kDatum7Param;
    if (shifts && std::any_of(std::begin(s.system->datum_params), std::end(s.system->datum_params),
                              [](double p) { return std::isnan(p); }))
      out.unreadable_shifts.push_back(named + " has a towgs84 value that reads as no number; every point that "
                                              "its datum shift reaches fails");
    // A longitude origin on a geographic or geocentric system: the module reads it
    // and applies it to nothing, where cs2cs measures the longitudes from it.
    if ((s.system->is_geographic != 0 || s.system->is_geocentric != 0) && s.system->lon_0 != 0) {
      const qvn::ParamEntry* lon_0 = find_key(s.system->params, "lon_0");
      out.not_applied.push_back(named + " has +" + (lon_0 != nullptr ? lon_0->text : "lon_0") +
                                ", which qvncart does not apply to a " +
                                (s.system->is_geographic != 0 ? "geographic" : "geocentric") +
                                " system; cs2cs measures longitudes from that meridian");
    }
    const std::vector<DatumEntry> datum_entries = unused_datum_entries(*s.system, s.definition);
    const qvn::ParamEntry* datum = find_key(s.system->params, "datum");
    const std::string datum_named = "+" + std::string(datum != nullptr ? datum->text : "datum");
    for (const DatumEntry& d : datum_entries) {
      if (d.same_value) continue;
      out.not_applied.push_back(d.replacement != nullptr
                                    ? named + " takes its +" + d.replacement->text + " in place of " + datum_named +
                                          "'s +" + d.entry->text + " (cs2cs may keep the datum's)"
                                    : named + " does not use " + datum_named + "'s +" + d.entry->text +
                                          ": its own entries decide (cs2cs may keep the datum's)");
    }
    std::string unused;
    for (const qvn::ParamEntry* entry = s.system->params; entry != nullptr; entry = entry->next) {
      if ((entry->used & 1) != 0 || needs_no_notice(entry->text) || is_datum_entry(datum_entries, entry)) continue;
      unused += std::string(unused.empty() ? "" : " ") + "+" + entry->text;
    }
    if (!unused.empty())
      out.unused_entries.push_back(named + " has entries that qvncart does not use: " + unused);
  }
  // A datum shift on one side only: the module shifts neither, so the other side's
  // shift is left out.
  const auto shifts = [](const qvn::CoordSystem* system) {
    return system->datum_type == qvn::kDatum3Param || system->datum_type == qvn::kDatum7Param;
  };
  for (int side = 0; side < 2; ++side) {
    const auto& lacking = sides[side];
    const auto& other = sides[1 - side];
    if (lacking.system->datum_type != qvn::kDatumUnknown || !shifts(other.system)) continue;
    out.not_applied.push_back(std::string("the ") + lacking.side + " definition \"" + lacking.definition +
                              "\" names no datum (no +towgs84, +datum or +nadgrids), so qvncart shifts neither side "
                              "and leaves out the " + other.side + " definition's +towgs84; cs2cs may take the " +
                              lacking.side + " as WGS84");
  }
  // cs2cs brings such a source's longitudes into -180 to 180 before a destination's
  // +over projection sees them; the module hands them on as they are.
  const auto wraps_before_projection = [](const qvn::CoordSystem* system) {
    if (system->is_geographic == 0 || system->over != 0) return false;
    for (const qvn::ParamEntry* entry = system->params; entry != nullptr; entry = entry->next)
      if (std::strncmp(entry->text, "R_", 2) == 0 || std::strncmp(entry->text, "b=", 2) == 0) return true;
    return system->prime_meridian != 0 || find_key(system->params, "lon_0") != nullptr;
  };
  if (destination_->over != 0 && destination_->is_geographic == 0 && wraps_before_projection(source_))
    out.not_applied.push_back(std::string("the ") + names_.destination + " definition \"" + destination_text_ +
                              "\" has +over, and cs2cs brings the longitudes of the " + names_.source +
                              " definition \"" + source_text_ + "\" (with its +pm, +lon_0, +b or +R_ radius) into "
                              "-180 to 180 degrees before projecting them; qvncart projects them as they are, so "
                              "the answers may lie a whole turn apart");
  return out;
}

std::string ModuleConversion::held_definitions() const {
  std::string out;
  const struct {
    const char* heading;
    const qvn::CoordSystem* system;
    const std::string& definition;
    const std::vector<PartReading>& readings;
  } sides[] = {{"From", source_, source_text_, source_readings_},
               {"To", destination_, destination_text_, destination_readings_}};
  for (const auto& s : sides) {
    out += std::string("# ---- ") + s.heading + " Coordinate System ----\n";
    const std::vector<DatumEntry> datum_entries = unused_datum_entries(*s.system, s.definition);
    for (const qvn::ParamEntry* entry = s.system->params; entry != nullptr; entry = entry->next) {
      out += std::string("#  +") + entry->text;
      const auto datum = std::find_if(datum_entries.begin(), datum_entries.end(),
                                      [&](const DatumEntry& d) { return d.entry == entry; });
      if (datum != datum_entries.end() && datum->replacement != nullptr)
        out += std::string("  # unused: +") + datum->replacement->text + " comes first";
      else if ((entry->used & 1) == 0 && !needs_no_notice(entry->text)) out += "  # unused";
      for (const PartReading& reading : s.readings)
        if (reading.entry == entry) out += "  # " + reading.reading;
      out += '\n';
    }
  }
  return out;
}

}  // namespace qvnconv
