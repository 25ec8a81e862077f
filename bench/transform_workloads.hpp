// The transform workloads of bench/: each conversion as the module's two definitions
// and as PROJ's own operation for it, and the points it runs on, made the same way for
// every program that times it (the i386 one with the module beside Debian's i386 PROJ,
// and the amd64 one with Debian's amd64 PROJ), and PROJ's side of each timing: the
// same code in both programs. Needs only proj.h and Google Benchmark.
#pragma once

#include <benchmark/benchmark.h>
#include <proj.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace qvnbench {

constexpr int32_t kPoints = 100000;
constexpr double kDeg = M_PI / 180;

struct Conversion {
  const char* name;
  const char* src;
  const char* dst;
  const char* pipeline;  // PROJ's own operation for the same conversion
  PJ_DIRECTION direction;
  double lon0, lon1, lat0, lat1;  // the points' area, degrees (geographic before any inverse)
  const char* source_of_points;   // projects the area into the source system, or null
};

inline const char* const kPotsdamTmerc = "+proj=tmerc +lon_0=9 +k=1 +x_0=3500000 +ellps=bessel";

inline const Conversion kConversions[] = {
    {"latlong_to_utm", "+proj=latlong +datum=WGS84", "+proj=utm +zone=32 +datum=WGS84",
     "+proj=utm +zone=32 +ellps=WGS84", PJ_FWD, 3, 15, 40, 60, nullptr},
    {"utm_to_latlong", "+proj=utm +zone=32 +datum=WGS84", "+proj=latlong +datum=WGS84",
     "+proj=utm +zone=32 +ellps=WGS84", PJ_INV, 3, 15, 40, 60, "+proj=utm +zone=32 +ellps=WGS84"},
    {"latlong_to_merc", "+proj=latlong +datum=WGS84", "+proj=merc +datum=WGS84", "+proj=merc +ellps=WGS84",
     PJ_FWD, -170, 170, -80, 80, nullptr},
    {"latlong_to_robin", "+proj=latlong +datum=WGS84", "+proj=robin +datum=WGS84", "+proj=robin +ellps=WGS84",
     PJ_FWD, -180, 180, -89, 89, nullptr},
    {"latlong_to_polar_stere", "+proj=latlong +datum=WGS84",
     "+proj=stere +lat_0=90 +lat_ts=70 +lon_0=-45 +datum=WGS84",
     "+proj=stere +lat_0=90 +lat_ts=70 +lon_0=-45 +ellps=WGS84", PJ_FWD, -180, 180, 40, 89, nullptr},
    {"latlong_to_ob_tran_moll", "+proj=latlong +R=6370997",
     "+proj=ob_tran +o_proj=moll +o_lat_p=45 +o_lon_p=-90 +lon_0=10 +R=6370997",
     "+proj=ob_tran +o_proj=moll +o_lat_p=45 +o_lon_p=-90 +lon_0=10 +R=6370997", PJ_FWD, -170, 170, -80, 80,
     nullptr},
    {"latlong_to_poly", "+proj=latlong +datum=WGS84", "+proj=poly +lon_0=-100 +datum=WGS84",
     "+proj=poly +lon_0=-100 +ellps=WGS84", PJ_FWD, -120, -80, 20, 50, nullptr},
    {"clrk66_3param_to_wgs84", "+proj=latlong +ellps=clrk66 +towgs84=-8,160,176", "+proj=latlong +datum=WGS84",
     "+proj=pipeline +step +proj=cart +ellps=clrk66 +step +proj=helmert +x=-8 +y=160 +z=176 "
     "+convention=position_vector +step +inv +proj=cart +ellps=WGS84",
     PJ_FWD, -120, -70, 25, 50, nullptr},
    {"potsdam_tmerc_to_utm", "+proj=tmerc +lon_0=9 +k=1 +x_0=3500000 +ellps=bessel "
                             "+towgs84=598.1,73.7,418.2,0.202,0.045,-2.455,6.7",
     "+proj=utm +zone=32 +datum=WGS84",
     "+proj=pipeline +step +inv +proj=tmerc +lon_0=9 +k=1 +x_0=3500000 +ellps=bessel +step +proj=cart "
     "+ellps=bessel +step +proj=helmert +x=598.1 +y=73.7 +z=418.2 +rx=0.202 +ry=0.045 +rz=-2.455 +s=6.7 "
     "+convention=position_vector +step +inv +proj=cart +ellps=WGS84 +step +proj=utm +zone=32 +ellps=WGS84",
     PJ_FWD, 6, 12, 47, 55, kPotsdamTmerc},
};

// The same points for both sides: a grid over the area, in the source's own units.
struct Points {
  std::vector<double> x, y;
};

inline Points make_points(const Conversion& c, PJ_CONTEXT* context) {
  Points p;
  const int32_t side = static_cast<int32_t>(std::sqrt(double(kPoints)));
  for (int32_t i = 0; i < kPoints; ++i) {
    p.x.push_back((c.lon0 + (c.lon1 - c.lon0) * (i % side) / side) * kDeg);
    p.y.push_back((c.lat0 + (c.lat1 - c.lat0) * double(i / side) / (kPoints / side)) * kDeg);
  }
  if (c.source_of_points != nullptr) {
    PJ* into_source = proj_create(context, c.source_of_points);
    proj_trans_generic(into_source, PJ_FWD, p.x.data(), sizeof(double), kPoints, p.y.data(), sizeof(double),
                       kPoints, nullptr, 0, 0, nullptr, 0, 0);
    proj_destroy(into_source);
  }
  return p;
}

// PROJ's proj_trans_generic on the conversion's operation, the points copied afresh
// before each call as on the module's side.
inline void proj_transform(benchmark::State& state, const Conversion& c) {
  PJ_CONTEXT* context = proj_context_create();
  PJ* operation = proj_create(context, c.pipeline);
  const Points points = make_points(c, context);
  Points work = points;
  for (auto _ : state) {
    work = points;
    proj_trans_generic(operation, c.direction, work.x.data(), sizeof(double), kPoints, work.y.data(),
                       sizeof(double), kPoints, nullptr, 0, 0, nullptr, 0, 0);
    benchmark::DoNotOptimize(work.x.data());
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
  proj_destroy(operation);
  proj_context_destroy(context);
}

}  // namespace qvnbench
