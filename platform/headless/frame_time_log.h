// Wall-clock time of each frame of a run, for finding slow frames: kept in memory, summarised as
// percentiles and written one frame a line ("frame milliseconds") with `--frame-times FILE`.
#pragma once
#include <chrono>
#include <string>
#include <vector>

namespace platform {

class FrameTimeLog {
 public:
  // Brackets one frame.
  void BeginFrame() { start_ = std::chrono::steady_clock::now(); }
  void EndFrame() { Add(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count()); }
  // Records one frame's time in milliseconds.
  void Add(double millis) { millis_.push_back(millis); }

  const std::vector<double>& millis() const { return millis_; }
  // The frame time at or below which `fraction` (0..1, e.g. 0.99) of the frames lie, milliseconds;
  // 0 for no frames.
  double Percentile(double fraction) const;
  // Writes the frames and, as comments, their count, median and 99th percentile; false (logged)
  // when the file cannot be written.
  bool Write(const std::string& path) const;

 private:
  std::chrono::steady_clock::time_point start_;
  std::vector<double> millis_;
};

}  // namespace platform
