// Fixed texts shared across the game.
#pragma once

namespace boltfall {

struct Constant {
  // Tag on every plate collider; trigger handlers use it to recognise plates.
  static constexpr const char* TAG_IRON = "Iron";
  // Prefix of level captions ("Level " + 1-based level number).
  static constexpr const char* LEVEL = "Level ";
};

}  // namespace boltfall
