// The reference on Windows: the PROJ that the tests link, in this process, each
// operation in a context of its own with PROJ's log silenced, as the Linux program
// keeps them.
#include "support/reference_proj.hpp"

#include <stdexcept>

namespace qvntest {

struct ReferenceOperation::State {
  PJ_CONTEXT* context = nullptr;
  PJ* operation = nullptr;
};

ReferenceOperation::ReferenceOperation(const std::string& definition) : state_(std::make_unique<State>()) {
  state_->context = proj_context_create();
  proj_log_func(state_->context, nullptr, [](void*, int, const char*) {});
  state_->operation = proj_create(state_->context, definition.c_str());
  created_ = state_->operation != nullptr;
  if (!created_) refusal_ = proj_context_errno(state_->context);
  if (created_) has_inverse_ = proj_pj_info(state_->operation).has_inverse != 0;
}

ReferenceOperation::~ReferenceOperation() {
  proj_destroy(state_->operation);
  proj_context_destroy(state_->context);
}

std::vector<ReferencePoint> ReferenceOperation::trans(PJ_DIRECTION direction,
                                                      const std::vector<PJ_COORD>& points) const {
  if (!created_) throw std::logic_error("no operation: PROJ refused the definition");
  std::vector<ReferencePoint> out;
  out.reserve(points.size());
  for (const PJ_COORD& p : points) {
    proj_errno_reset(state_->operation);
    const PJ_COORD coord = proj_trans(state_->operation, direction, p);
    out.push_back({coord, proj_errno(state_->operation)});
  }
  return out;
}

const bool kReferenceHasOtherMath = false;

}  // namespace qvntest
