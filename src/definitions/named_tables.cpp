/*
 * Holds the constant rows that turn a name in a definition into text which the create steps then
 * read like text the caller wrote. The steps reach the rows through table_search, which returns
 * the first match and stops at a null name, so row order matters between equal names and each
 * table must end with its null row. Numbers stay as text until use: to_meter_of, for example,
 * reads "1/10" as 1, sees the slash and divides by 10 to get 0.1. Datum rows differ in being
 * assembled during compilation, because their message numbers are looked up in the host
 * interface's table and then checked. The header's extern declarations must be seen first, since a
 * constexpr array would otherwise be private to this source.
 */
#include "definitions/named_tables.hpp"

#include <string_view>

#include "qvncart_host.hpp"

namespace qvn {

// Name, axis text, shape text, description. The two texts are definition entries
// that the ellipsoid step appends to the parameter list; the description is carried
// along and read by nothing.
constexpr EllipsoidRow kEllipsoids[] = {
    {"MERIT", "a=6378137.0", "rf=298.257", "MERIT 1983"},
    {"SGS85", "a=6378136.0", "rf=298.257", "Soviet Geodetic System 85"},
    {"GRS80", "a=6378137.0", "rf=298.257222101", "GRS 1980(IUGG, 1980)"},
    {"IAU76", "a=6378140.0", "rf=298.257", "IAU 1976"},
    {"airy", "a=6377563.396", "b=6356256.910", "Airy 1830"},
    {"APL4.9", "a=6378137.0.", "rf=298.25", "Appl. Physics. 1965"},
    {"NWL9D", "a=6378145.0.", "rf=298.25", "Naval Weapons Lab., 1965"},
    {"mod_airy", "a=6377340.189", "b=6356034.446", "Modified Airy"},
    {"andrae", "a=6377104.43", "rf=300.0", "Andrae 1876 (Den., Iclnd.)"},
    {"aust_SA", "a=6378160.0", "rf=298.25", "Australian Natl & S. Amer. 1969"},
    {"GRS67", "a=6378160.0", "rf=298.2471674270", "GRS 67(IUGG 1967)"},
    {"bessel", "a=6377397.155", "rf=299.1528128", "Bessel 1841"},
    {"bess_nam", "a=6377483.865", "rf=299.1528128", "Bessel 1841 (Namibia)"},
    {"clrk66", "a=6378206.4", "b=6356583.8", "Clarke 1866"},
    {"clrk80", "a=6378249.145", "rf=293.4663", "Clarke 1880 mod."},
    {"CPM", "a=6375738.7", "rf=334.29", "Comm. des Poids et Mesures 1799"},
    {"delmbr", "a=6376428.", "rf=311.5", "Delambre 1810 (Belgium)"},
    {"engelis", "a=6378136.05", "rf=298.2566", "Engelis 1985"},
    {"evrst30", "a=6377276.345", "rf=300.8017", "Everest 1830"},
    {"evrst48", "a=6377304.063", "rf=300.8017", "Everest 1948"},
    {"evrst56", "a=6377301.243", "rf=300.8017", "Everest 1956"},
    {"evrst69", "a=6377295.664", "rf=300.8017", "Everest 1969"},
    {"evrstSS", "a=6377298.556", "rf=300.8017", "Everest (Sabah & Sarawak)"},
    {"fschr60", "a=6378166.", "rf=298.3", "Fischer (Mercury Datum) 1960"},
    {"fschr60m", "a=6378155.", "rf=298.3", "Modified Fischer 1960"},
    {"fschr68", "a=6378150.", "rf=298.3", "Fischer 1968"},
    {"helmert", "a=6378200.", "rf=298.3", "Helmert 1906"},
    {"hough", "a=6378270.0", "rf=297.", "Hough"},
    {"intl", "a=6378388.0", "rf=297.", "International 1909 (Hayford)"},
    {"krass", "a=6378245.0", "rf=298.3", "Krassovsky, 1942"},
    {"kaula", "a=6378163.", "rf=298.24", "Kaula 1961"},
    {"lerch", "a=6378139.", "rf=298.257", "Lerch 1979"},
    {"mprts", "a=6397300.", "rf=191.", "Maupertius 1738"},
    {"new_intl", "a=6378157.5", "b=6356772.2", "New International 1967"},
    {"plessis", "a=6376523.", "b=6355863.", "Plessis 1817 (France)"},
    {"SEasia", "a=6378155.0", "b=6356773.3205", "Southeast Asia"},
    {"walbeck", "a=6376896.0", "b=6355834.8467", "Walbeck"},
    {"WGS60", "a=6378165.0", "rf=298.3", "WGS 60"},
    {"WGS66", "a=6378145.0", "rf=298.25", "WGS 66"},
    {"WGS72", "a=6378135.0", "rf=298.26", "WGS 72"},
    {"WGS84", "a=6378137.0", "rf=298.257223563", "WGS 84"},
    {"sphere", "a=6370997.0", "b=6370997.0", "Normal Sphere (r=6370997)"},
    {nullptr, nullptr, nullptr, nullptr},
};

// A datum's row: its name, the message of the host's store that holds its definition
// (from the interface's table of datum definitions, so the two cannot disagree), its
// ellipsoid (empty for none) and comment.
constexpr DatumRow datum(const char* name, const char* ellipsoid, const char* comment) {
  // 0 stands for no match. The datum step fetches nothing for a row with 0, and the check below
  // the table looks for the same value, so a real definition cannot use message number 0.
  int32_t message = 0;
  // Compares whole names by content and exactly, unlike the padded comparison in table_search. The
  // loop does not stop at a match, so if a name occurred twice the later message would win.
  for (const DatumDefinition& definition : kDatumDefinitions)
    if (std::string_view(definition.datum) == name) message = definition.message;
  // Fills the row by position, with the message second although it is not a parameter. Only the
  // pointers are kept, so the arguments must outlive the table, as string literals do.
  return {name, message, ellipsoid, comment};
}

// For "potsdam" the datum step appends "ellps=bessel" and then the fetched definition entry, and
// the ellipsoid step can look bessel up in kEllipsoids. A new row's ellipsoid must therefore be a
// name from that table; the compile-time check covers messages only.
constexpr DatumRow kDatums[] = {
    datum("WGS84", "WGS84", ""),
    datum("GGRS87", "GRS80", "Greek_Geodetic_Reference_System_1987"),
    datum("NAD83", "GRS80", "North_American_Datum_1983"),
    datum("NAD27", "clrk66", "North_American_Datum_1927"),
    datum("potsdam", "bessel", "Potsdam Rauenberg 1950 DHDN"),
    datum("carthage", "clrk80", "Carthage 1934 Tunisia"),
    datum("hermannskogel", "bessel", "Hermannskogel"),
    datum("ire65", "mod_airy", "Ireland 1965"),
    datum("nzgd49", "intl", "New Zealand Geodetic Datum 1949"),
    datum("OSGB36", "airy", "Airy 1830"),
    {nullptr, 0, nullptr, nullptr},
};

// Being constexpr lets the static_assert run it during compilation, over the finished rows.
constexpr bool every_datum_has_its_message() {
  // The range covers the closing row too, whose message is 0. Testing the name first keeps that
  // row from failing the check.
  for (const DatumRow& row : kDatums)
    if (row.name != nullptr && row.definition_message == 0) return false;
  // Reached only when no named row has message 0.
  return true;
}
// Stops the build if a datum is renamed or added here without the same spelling in
// kDatumDefinitions. Otherwise the lookup would leave 0, and the datum step would append the
// ellipsoid but pass over the definition entry without an error.
static_assert(every_datum_has_its_message(), "a datum without a definition message");

// Name, length of one unit in metres (a number, or a number "/" a divisor), full name.
constexpr UnitRow kUnits[] = {
    {"km", "1000.", "Kilometer"},
    {"m", "1.", "Meter"},
    {"dm", "1/10", "Decimeter"},
    {"cm", "1/100", "Centimeter"},
    {"mm", "1/1000", "Millimeter"},
    {"kmi", "1852.0", "International Nautical Mile"},
    {"in", "0.0254", "International Inch"},
    {"ft", "0.3048", "International Foot"},
    {"yd", "0.9144", "International Yard"},
    {"mi", "1609.344", "International Statute Mile"},
    {"fath", "1.8288", "International Fathom"},
    {"ch", "20.1168", "International Chain"},
    {"link", "0.201168", "International Link"},
    {"us-in", "1./39.37", "U.S. Surveyor's Inch"},
    {"us-ft", "0.304800609601219", "U.S. Surveyor's Foot"},
    {"us-yd", "0.914401828803658", "U.S. Surveyor's Yard"},
    {"us-ch", "20.11684023368047", "U.S. Surveyor's Chain"},
    {"us-mi", "1609.347218694437", "U.S. Surveyor's Statute Mile"},
    {"ind-yd", "0.91439523", "Indian Yard"},
    {"ind-ft", "0.30479841", "Indian Foot"},
    {"ind-ch", "20.11669506", "Indian Chain"},
    {nullptr, nullptr, nullptr},
};

// Name, longitude east of Greenwich as an angle text.
constexpr PrimeMeridianRow kPrimeMeridians[] = {
    {"greenwich", "0dE"},
    {"lisbon", "9d07'54.862\"W"},
    {"paris", "2d20'14.025\"E"},
    {"bogota", "74d04'51.3\"W"},
    {"madrid", "3d41'16.58\"W"},
    {"rome", "12d27'8.4\"E"},
    {"bern", "7d26'22.5\"E"},
    {"jakarta", "106d48'27.79\"E"},
    {"ferro", "17d40'W"},
    {"brussels", "4d22'4.71\"E"},
    {"stockholm", "18d3'29.8\"E"},
    {"athens", "23d42'58.815\"E"},
    {"oslo", "10d43'22.5\"E"},
    {nullptr, nullptr},
};

}  // namespace qvn
