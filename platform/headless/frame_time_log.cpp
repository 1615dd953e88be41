/*
 * Summarises the recorded frame times and writes them out, with the median and 99th percentile in
 * the file's first line.
 */
#include "platform/headless/frame_time_log.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <fstream>

namespace platform {

double FrameTimeLog::Percentile(double fraction) const {
  if (millis_.empty()) return 0;
  // Sorts a copy, because Write numbers the frames by their place in millis_.
  std::vector<double> sorted = millis_;
  std::sort(sorted.begin(), sorted.end());
  // Nearest rank: the smallest value with at least `fraction` of the frames at or below it.
  const double rank = std::ceil(std::clamp(fraction, 0.0, 1.0) * double(sorted.size()));
  // Ranks start at 1: five frames at 0.5 give rank 3, sorted[2]. Fraction 0 is raised to rank 1.
  return sorted[size_t(std::max(rank, 1.0)) - 1];
}

bool FrameTimeLog::Write(const std::string& path) const {
  std::ofstream out(path);
  out << "# frames " << millis_.size() << ", median " << Percentile(0.5) << " ms, p99 " << Percentile(0.99)
      << " ms\n";
  for (size_t i = 0; i < millis_.size(); ++i) out << i << ' ' << millis_[i] << '\n';
  // Flushing brings out buffered write errors before the stream is tested.
  out.flush();
  if (!out) {
    spdlog::error("Frame times could not be written to {}", path);
    return false;
  }
  spdlog::info("Frame times: {} frames, p99 {:.3f} ms, written to {}", millis_.size(), Percentile(0.99), path);
  return true;
}

}  // namespace platform
