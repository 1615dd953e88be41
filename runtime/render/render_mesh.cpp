/*
 * Packs geometry into one shared vertex and index list, with a command for each run that can be
 * drawn together. WrappedQuad cuts a quad at whole texture coordinates and passes the pieces to
 * Quad, which hands two triangles to Triangles, where indices are rebased and commands merged.
 * Text adds its own command, so meshes before and after it stay apart and the drawing order holds.
 */
#include "runtime/render/render_mesh.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace rt {

namespace {

// At most this many repeats of a wrapped texture per axis, so a runaway tiling cannot flood the list.
constexpr int kMaxWrapCells = 64;

bool SameClip(const Rect& a, const Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

// Split points (0..1 along the axis) where a coordinate running from a to b crosses an integer.
std::vector<float> Seams(float a, float b) {
  std::vector<float> t{0.f};
  if (a != b) {
    float lo = std::min(a, b), hi = std::max(a, b);
    // Ends that are whole numbers themselves are no seams: from 0 to 2 only 1 counts, which gives
    // the split points 0, 0.5 and 1.
    int first = int(std::floor(lo)) + 1, last = int(std::ceil(hi)) - 1;
    last = std::min(last, first + kMaxWrapCells);
    for (int k = first; k <= last; ++k) t.push_back((float(k) - a) / (b - a));
    // When b is below a, the loop yields falling positions, but the caller needs them rising.
    std::sort(t.begin(), t.end());
  }
  t.push_back(1.f);
  return t;
}

}  // namespace

void MeshWriter::Triangles(const std::shared_ptr<const Texture>& texture, std::span<const DrawVertex> vertices,
                           std::span<const uint32_t> indices) {
  if (vertices.empty() || indices.empty()) return;
  uint32_t base = uint32_t(list_.vertices.size());
  list_.vertices.insert(list_.vertices.end(), vertices.begin(), vertices.end());
  uint32_t first = uint32_t(list_.indices.size());
  // Callers count from their own first vertex: with 4 vertices already stored, index 0 becomes 4.
  for (uint32_t i : indices) list_.indices.push_back(base + i);
  DrawCommand* last = list_.commands.empty() ? nullptr : &list_.commands.back();
  // Only the last command may grow, as joining an earlier one would change what is drawn on top.
  // Its indices must also end where the new ones begin.
  if (last && last->kind == DrawCommand::Kind::Mesh && last->texture == texture && SameClip(last->clip, clip) &&
      last->firstIndex + last->indexCount == first) {
    last->indexCount += uint32_t(indices.size());
    return;
  }
  DrawCommand cmd;
  cmd.kind = DrawCommand::Kind::Mesh;
  cmd.texture = texture;
  cmd.firstIndex = first;
  cmd.indexCount = uint32_t(indices.size());
  cmd.clip = clip;
  list_.commands.push_back(std::move(cmd));
}

void MeshWriter::Quad(const std::shared_ptr<const Texture>& texture, const Vec2 (&corners)[4], const Vec2 (&uvs)[4],
                      Color color) {
  DrawVertex v[4];
  for (int i = 0; i < 4; ++i) v[i] = {corners[i], uvs[i], color};
  static constexpr uint32_t kIdx[6] = {0, 1, 2, 0, 2, 3};
  Triangles(texture, v, kIdx);
}

void MeshWriter::WrappedQuad(const std::shared_ptr<const Texture>& texture, const Affine2& toScreen, Rect r,
                             Vec2 uv0, Vec2 uv1, Color color) {
  bool inside = std::min(uv0.x, uv1.x) >= 0 && std::max(uv0.x, uv1.x) <= 1 && std::min(uv0.y, uv1.y) >= 0 &&
                std::max(uv0.y, uv1.y) <= 1;
  std::vector<float> tx = inside ? std::vector<float>{0, 1} : Seams(uv0.x, uv1.x);
  std::vector<float> ty = inside ? std::vector<float>{0, 1} : Seams(uv0.y, uv1.y);
  for (size_t i = 0; i + 1 < tx.size(); ++i)
    for (size_t j = 0; j + 1 < ty.size(); ++j) {
      float ta = tx[i], tb = tx[i + 1], sa = ty[j], sb = ty[j + 1];
      if (tb <= ta || sb <= sa) continue;
      float ua = uv0.x + (uv1.x - uv0.x) * ta, ub = uv0.x + (uv1.x - uv0.x) * tb;
      float va = uv0.y + (uv1.y - uv0.y) * sa, vb = uv0.y + (uv1.y - uv0.y) * sb;
      // The middle of a piece tells which repeat it lies in, since its ends may sit right on a
      // seam. A piece from 1 to 1.5 has its middle at 1.25, so 1 is subtracted and it samples 0 to
      // 0.5.
      float cu = inside ? 0 : std::floor((ua + ub) / 2), cv = inside ? 0 : std::floor((va + vb) / 2);
      // Rounding may leave a coordinate a hair past the texture, which front ends refuse.
      ua = std::clamp(ua - cu, 0.f, 1.f), ub = std::clamp(ub - cu, 0.f, 1.f);
      va = std::clamp(va - cv, 0.f, 1.f), vb = std::clamp(vb - cv, 0.f, 1.f);
      float xa = r.x + r.w * ta, xb = r.x + r.w * tb, ya = r.y + r.h * sa, yb = r.y + r.h * sb;
      Vec2 corners[4] = {toScreen.Apply({xa, ya}), toScreen.Apply({xb, ya}), toScreen.Apply({xb, yb}),
                         toScreen.Apply({xa, yb})};
      Vec2 uvs[4] = {{ua, va}, {ub, va}, {ub, vb}, {ua, vb}};
      Quad(texture, corners, uvs, color);
    }
}

void MeshWriter::Text(DrawCommand text) {
  text.kind = DrawCommand::Kind::Text;
  text.clip = clip;
  list_.commands.push_back(std::move(text));
}

}  // namespace rt
