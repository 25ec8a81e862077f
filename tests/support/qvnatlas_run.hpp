// Runs qvnatlas, the program itself, into a folder of its own under the test
// temporary directory, on example definitions given by the test or on the tree's own.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace qvntest {

inline std::string read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

struct AtlasRun {
  std::string folder;
  int status = -1;
  std::string out, err;
  std::string page(const std::string& id) const { return read_text(folder + "/" + id + ".svg"); }
};

struct ExampleLine {
  std::string id, window, definition;
};

// `tag` names the folder; examples empty: the tree's own example file.
inline AtlasRun run_atlas(const std::string& tag, const std::vector<ExampleLine>& examples,
                          const std::vector<std::string>& ids, const std::string& extra = "") {
  AtlasRun run;
  run.folder = testing::TempDir() + "qvnatlas_" + std::to_string(getpid()) + "_" + tag;
  std::filesystem::remove_all(run.folder);
  std::filesystem::create_directories(run.folder);
  std::string command = std::string(QVNATLAS_EXE) + " --out " + run.folder + " " + extra;
  if (!examples.empty()) {
    std::ofstream file(run.folder + "/examples.txt");
    for (const ExampleLine& e : examples) file << e.id << " " << e.window << " " << e.definition << "\n";
    command += " --definitions " + run.folder + "/examples.txt";
  }
  for (const std::string& id : ids) command += " " + id;
  command += " >" + run.folder + "/out.txt 2>" + run.folder + "/err.txt";
  const int status = std::system(command.c_str());
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = read_text(run.folder + "/out.txt");
  run.err = read_text(run.folder + "/err.txt");
  return run;
}

}  // namespace qvntest
