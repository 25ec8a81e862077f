// The PROJ functions that qvnconv calls (EPSG codes and WKT, the projections'
// descriptions, cs2cs's answers for the check), reached through one table. On Linux the table comes from PROJ's shared
// library, opened the first time it is asked for: a run that converts +key=value
// definitions never loads it, nor the many libraries that it pulls in, which take most
// of a start-up. On Windows PROJ is linked in and the table holds its functions.
#pragma once

#include <proj.h>
#include <proj_experimental.h>

#include <string>

namespace qvnconv {

// Each proj_<name> that qvnconv calls, as X(name).
#define QVNCONV_PROJ_FUNCTIONS(X) \
  X(as_proj_string) X(clone) X(context_create) X(context_destroy) X(context_errno) \
  X(context_errno_string) X(context_get_database_path) X(coordoperation_get_accuracy) \
  X(coordoperation_has_ballpark_transformation) X(create) X(create_crs_to_crs_from_pj) \
  X(create_operation_factory_context) X(ellipsoid_get_parameters) X(errno_reset) X(get_area_of_use) \
  X(get_ellipsoid) \
  X(create_operations) X(crs_create_bound_crs) X(crs_create_bound_crs_to_WGS84) \
  X(crs_get_coordinate_system) X(crs_get_coordoperation) X(crs_get_datum_forced) \
  X(crs_get_geodetic_crs) X(crs_get_sub_crs) X(cs_get_axis_count) X(cs_get_axis_info) X(cs_get_type) \
  X(destroy) X(get_name) X(get_source_crs) X(get_target_crs) X(get_type) X(is_crs) X(list_destroy) \
  X(list_get) X(list_get_count) X(list_operations) X(log_func) X(log_level) \
  X(operation_factory_context_destroy) X(operation_factory_context_set_area_of_interest) \
  X(operation_factory_context_set_grid_availability_use) \
  X(normalize_for_visualization) X(operation_factory_context_set_spatial_criterion) X(pj_info) X(trans) \
  X(trans_get_last_used_operation)

struct ProjApi {
#define QVNCONV_PROJ_MEMBER(name) decltype(&::proj_##name) name = nullptr;
  QVNCONV_PROJ_FUNCTIONS(QVNCONV_PROJ_MEMBER)
#undef QVNCONV_PROJ_MEMBER
};

// PROJ's functions, or nullptr when its library cannot be opened (`why` then says why).
const ProjApi* proj_api(std::string* why = nullptr);

}  // namespace qvnconv
