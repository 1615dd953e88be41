/*
 * Translates skin patterns to their catalogue names and back through a single table, so the two
 * directions cannot drift apart. Both lookups scan the table in order.
 */
#include "catalogue/card_skin.h"

#include <array>
#include <utility>

namespace boltfall {

namespace {

// Keep the size equal to the number of rows. A row too few would be filled with SLOT and a null
// name, which the lookup by name would then compare against.
constexpr std::array<std::pair<SkinPattern, const char*>, 26> kPatternNames{{
    {SkinPattern::SLOT, "slot"},         {SkinPattern::CROSS, "cross"},
    {SkinPattern::STAR, "star"},         {SkinPattern::HEX_SOCKET, "hex_socket"},
    {SkinPattern::SQUARE_SOCKET, "square_socket"}, {SkinPattern::TORX, "torx"},
    {SkinPattern::FLOWER, "flower"},     {SkinPattern::RING, "ring"},
    {SkinPattern::HEART, "heart"},       {SkinPattern::TRIANGLE, "triangle"},
    {SkinPattern::SPIRAL, "spiral"},     {SkinPattern::GEM, "gem"},
    {SkinPattern::PLAIN, "plain"},       {SkinPattern::BRUSHED, "brushed"},
    {SkinPattern::STRIPES, "stripes"},   {SkinPattern::DOTS, "dots"},
    {SkinPattern::CHECKER, "checker"},   {SkinPattern::CARBON, "carbon"},
    {SkinPattern::WOOD, "wood"},         {SkinPattern::MARBLE, "marble"},
    {SkinPattern::HEXAGONS, "hexagons"}, {SkinPattern::DIAMONDS, "diamonds"},
    {SkinPattern::WAVES, "waves"},       {SkinPattern::GRID, "grid"},
    {SkinPattern::STARS, "stars"},       {SkinPattern::CONFETTI, "confetti"},
}};

}  // namespace

const char* SkinPatternName(SkinPattern p) {
  for (const auto& [pattern, name] : kPatternNames)
    if (pattern == p) return name;
  return "?";
}

// The match is exact and case-sensitive: "torx" is found, "Torx" gives nullopt, and the caller
// decides how to report it.
std::optional<SkinPattern> SkinPatternFromName(const std::string& name) {
  for (const auto& [pattern, n] : kPatternNames)
    if (name == n) return pattern;
  return std::nullopt;
}

}  // namespace boltfall
