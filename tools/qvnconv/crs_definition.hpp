// Coordinate reference systems that PROJ's database knows (EPSG:31467,
// urn:ogc:def:crs:EPSG::4326, WKT, PROJJSON), turned into the +key=value definition
// that the module's create service reads. Only this reads proj.db, and only when asked.
#pragma once

#include <optional>
#include <string>

namespace qvnconv {

struct CrsDefinition {
  // +key=value text bound to WGS84: with the +towgs84 of PROJ's 3- or 7-parameter shift
  // where PROJ binds the datum to one.
  std::string definition;
  // The CRS's first axis is latitude or northing (EPSG:4326, EPSG:31467): cs2cs reads
  // and writes its points in that order.
  bool latitude_first = false;
  // The name of the CRS's vertical part (EPSG:4326+5773), which the module does not
  // convert; empty for a CRS without one.
  std::string vertical;
  // Why the datum is left unshifted where PROJ knows shifts that it cannot apply here
  // (their grid files are not installed); empty otherwise.
  std::string unshifted;
};

// True for the texts that name or describe a CRS instead of giving +key=value words:
// AUTH:CODE, urn:ogc:..., WKT, PROJJSON.
bool is_crs_reference(const std::string& text);

// The definition, or nothing and a one-line reason in *why: PROJ does not know the
// text, the CRS reaches WGS84 only through a grid file or through no single shift, its
// axes or angle units are ones the module does not apply, or there is no database.
std::optional<CrsDefinition> crs_definition(const std::string& text, std::string* why);

}  // namespace qvnconv
