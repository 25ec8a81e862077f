/*
 * Finds an identifier in PROJ's list of operations and keeps the first two lines of its
 * description, without the blanks around them.
 */
#include "description.hpp"

#include <proj.h>

#include <cstring>
#include <sstream>

namespace qvnatlas {
namespace {

std::string trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

Description describe_projection(const char* id) {
  for (const PJ_OPERATIONS* op = proj_list_operations(); op != nullptr && op->id != nullptr; ++op) {
    // The description is reached through two pointers, and either may be null.
    if (std::strcmp(op->id, id) != 0 || op->descr == nullptr || *op->descr == nullptr) continue;
    std::istringstream lines(*op->descr);
    Description description;
    std::getline(lines, description.name);
    // With only one line of text this read fails and kind stays empty.
    std::getline(lines, description.kind);
    return {trimmed(description.name), trimmed(description.kind)};
  }
  return {};
}

}  // namespace qvnatlas
