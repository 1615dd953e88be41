#include "runtime/render/art_pixels.h"

#include <cairo.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace rt {

namespace {

// Pictures the size of a board and up (plates and icons are smaller and come and go with levels).
constexpr size_t kKeepFromBytes = 256 * 1024;
// About one hint picture with its masks; the rest goes back to the system.
constexpr size_t kMaxKeptBytes = 4 << 20;

class Keep {
 public:
  // A block of at least `bytes` (not more than twice as big, so a small mask does not pin a
  // picture), cleared and sized to `bytes`.
  std::vector<uint8_t> Take(size_t bytes) {
    std::vector<uint8_t> found = Find(bytes);
    if (found.capacity() == 0) return std::vector<uint8_t>(bytes);
    found.assign(bytes, 0);
    return found;
  }
  // The same holding a copy of `from`.
  std::vector<uint8_t> Copy(const std::vector<uint8_t>& from) {
    std::vector<uint8_t> found = Find(from.size());
    if (found.capacity() == 0) return from;
    found.assign(from.begin(), from.end());
    return found;
  }
  void Give(std::vector<uint8_t> block) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (block.capacity() < kKeepFromBytes || kept_ + block.capacity() > kMaxKeptBytes) return;  // freed here
    kept_ += block.capacity();
    blocks_.push_back(std::move(block));
  }
  void Clear() {
    std::vector<std::vector<uint8_t>> gone;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      gone.swap(blocks_);
      kept_ = 0;
    }
  }
  size_t kept() {
    std::lock_guard<std::mutex> lock(mutex_);
    return kept_;
  }

 private:
  // A kept block fitting `bytes`, taken out of the keep; empty with no capacity when none does.
  std::vector<uint8_t> Find(size_t bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (size_t i = 0; i < blocks_.size(); ++i)
      if (blocks_[i].capacity() >= bytes && blocks_[i].capacity() <= 2 * bytes) {
        std::vector<uint8_t> found = std::move(blocks_[i]);
        blocks_.erase(blocks_.begin() + std::ptrdiff_t(i));
        kept_ -= found.capacity();
        return found;
      }
    return {};
  }
  std::mutex mutex_;
  std::vector<std::vector<uint8_t>> blocks_;
  size_t kept_ = 0;
};

Keep& TheKeep() {
  static Keep keep;
  return keep;
}

const cairo_user_data_key_t kBlockKey{};

}  // namespace

std::vector<uint8_t> TakeArtMemory(size_t bytes) {
  if (bytes < kKeepFromBytes) return std::vector<uint8_t>(bytes);
  return TheKeep().Take(bytes);
}

std::vector<uint8_t> CopyArtMemory(const std::vector<uint8_t>& from) {
  if (from.size() < kKeepFromBytes) return from;
  return TheKeep().Copy(from);
}

void GiveArtMemory(std::vector<uint8_t> memory) { TheKeep().Give(std::move(memory)); }

_cairo_surface* NewArtSurface(int format, int width, int height) {
  const auto f = static_cast<cairo_format_t>(format);
  const int stride = cairo_format_stride_for_width(f, width);
  const size_t bytes = stride > 0 && height > 0 ? size_t(stride) * size_t(height) : 0;
  if (bytes < kKeepFromBytes) return cairo_image_surface_create(f, width, height);
  auto block = std::make_unique<std::vector<uint8_t>>(TheKeep().Take(bytes));
  cairo_surface_t* surface = cairo_image_surface_create_for_data(block->data(), f, width, height, stride);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return surface;  // the block goes with `block`
  cairo_surface_set_user_data(surface, &kBlockKey, block.release(), [](void* held) {
    std::unique_ptr<std::vector<uint8_t>> back(static_cast<std::vector<uint8_t>*>(held));
    TheKeep().Give(std::move(*back));
  });
  return surface;
}

size_t KeptArtBytes() { return TheKeep().kept(); }

void ReleaseKeptArt() { TheKeep().Clear(); }

}  // namespace rt
