#pragma once
// A fault found in a data file, shown as "FILE: OBJECT PATH: what is wrong".

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

struct Fault {
  std::string file;     // the file as it was opened
  std::string path;     // the object path ("Barrio/Floor"), or "(file)" for the file as a whole
  std::string message;  // what is wrong

  std::string ToString() const { return file + ": " + path + ": " + message; }
};

// The object path of faults that concern a whole file.
inline constexpr const char* kFilePath = "(file)";

// Faults of one file. A badly broken file stops being reported after `limit`
// faults, so one stray bracket does not print thousands of lines.
class FaultList {
 public:
  explicit FaultList(std::string file, std::size_t limit = 100) : file_(std::move(file)), limit_(limit) {}

  void Add(const std::string& path, std::string message) {
    if (faults_.size() > limit_) return;
    if (faults_.size() == limit_)
      faults_.push_back({file_, kFilePath, "more faults follow; fix these first"});
    else
      faults_.push_back({file_, path, std::move(message)});
  }
  bool empty() const { return faults_.empty(); }
  std::size_t size() const { return faults_.size(); }
  const std::string& file() const { return file_; }
  const std::vector<Fault>& faults() const { return faults_; }
  std::vector<Fault> Take() { return std::move(faults_); }

 private:
  std::string file_;
  std::size_t limit_;
  std::vector<Fault> faults_;
};

}  // namespace engine
