/*
 * Reads the catalogue JSON into a GameConfig and checks it on the way. Both loaders parse their
 * input and hand it to ReadCatalogue, which reads the card series first, because the skin lists
 * are copied from them and the special units are checked against them. The smaller readers each
 * turn one value into a colour, look or enum, and report bad input through the JsonReader it came
 * from. OnlyMembers lists the member names allowed at each level, so a new field must be added
 * there as well.
 */
#include "catalogue/game_config_file.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <numeric>

#include "catalogue/game_config.h"
#include "runtime/io/json_read.h"

namespace boltfall {

namespace {

constexpr int32_t kMaxPrice = 1000000;   // coins
constexpr int32_t kMaxLevel = 100000;    // 1-based normal level numbers
constexpr int32_t kMaxTarget = 1000;     // levels in one special-target segment

// Value of one hexadecimal digit in either case, 'b' and 'B' both giving 11, or -1 for other
// characters.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  // The cast matters because std::tolower is undefined for negative values, which a plain char may
  // hold.
  c = char(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// "#RRGGBB" or "#RRGGBBAA".
rt::Color ReadColor(const rt::JsonReader& in) {
  const std::string s = in.String();
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#') in.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
  // Alpha starts at 1, so the six-digit form comes out opaque.
  float channels[4] = {1, 1, 1, 1};
  // The length check leaves an even number of digits after '#', so s[i + 1] stays inside the text.
  // "#FF8000" gives 255, 128 and 0, stored as 1, about 0.502 and 0.
  for (size_t i = 1, c = 0; i < s.size(); i += 2, ++c) {
    const int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
    if (hi < 0 || lo < 0) in.Fail("\"" + s + "\" is not a hexadecimal colour");
    channels[c] = float(hi * 16 + lo) / 255.f;
  }
  return {channels[0], channels[1], channels[2], channels[3]};
}

// `headMark` says which half of the patterns is allowed: marks for screw heads, surfaces for
// plates, boards and holes.
SkinLook ReadLook(const rt::JsonReader& in, bool headMark) {
  in.OnlyMembers({"pattern", "base", "shade", "accent"});
  SkinLook look;
  const rt::JsonReader pattern = in["pattern"];
  const auto p = SkinPatternFromName(pattern.String());
  // The code below dereferences p, so it relies on Fail not returning.
  if (!p) pattern.Fail("unknown pattern \"" + pattern.String() + "\"");
  if (IsHeadMark(*p) != headMark)
    pattern.Fail(std::string("\"") + SkinPatternName(*p) + "\" is " + (headMark ? "a surface" : "a screw-head mark") +
                 ", expected " + (headMark ? "a screw-head mark" : "a surface"));
  look.pattern = *p;
  look.base = ReadColor(in["base"]);
  look.shade = ReadColor(in["shade"]);
  look.accent = ReadColor(in["accent"]);
  return look;
}

CardPurchaseType ReadPurchase(const rt::JsonReader& in) {
  const std::string name = in.String();
  // Compares with the names CardPurchaseTypeName gives, so file and code share one spelling. A new
  // purchase type must be added to this list to be readable.
  for (CardPurchaseType t : {CardPurchaseType::FREE, CardPurchaseType::COIN, CardPurchaseType::ADS, CardPurchaseType::DEFAULT})
    if (name == CardPurchaseTypeName(t)) return t;
  in.Fail("unknown purchase type \"" + name + "\" (FREE, COIN, ADS or DEFAULT)");
}

CardType ReadCardType(const rt::JsonReader& in) {
  const std::string name = in.String();
  for (CardType t : {CardType::SCREW, CardType::BRACKET, CardType::BACK})
    if (name == CardTypeName(t)) return t;
  in.Fail("unknown card type \"" + name + "\" (SCREW, BRACKET or BACK)");
}

// Lists are addressed by card id, so an id that differs from its position would pair a card with
// another card's saved state. An id of 4 at position 3 is refused.
void CheckId(const rt::JsonReader& in, size_t index) {
  const int32_t id = in.Int();
  if (id != int32_t(index))
    in.Fail("cardId " + std::to_string(id) + " at position " + std::to_string(index) +
            " (cards are only ever appended: the id must be the position)");
}

// One card series; back series also fill their hole looks.
void ReadSeries(const rt::JsonReader& in, CardType type, bool special, CardScriptable& series,
                std::vector<SkinLook>* holeLooks) {
  series.allCardDatas.clear();
  for (size_t i = 0; i < in.size(); ++i) {
    const rt::JsonReader card = in[i];
    // The allowed members depend on the series: a normal screw card may have a purchase type and a
    // thread colour, while a special back card has a hole look but no purchase type.
    std::vector<std::string_view> members{"cardId", "price", "look"};
    if (!special) members.push_back("cardPurchaseType");
    if (type == CardType::SCREW) members.push_back("cardColor");
    if (holeLooks) members.push_back("holeLook");
    card.OnlyMembers(members);
    CheckId(card["cardId"], i);
    CardData data;
    data.cardId = int32_t(i);
    data.cardType = type;
    // Special cards have no purchase type in the file; FREE is only a filler here.
    data.cardPurchaseType = special ? CardPurchaseType::FREE : ReadPurchase(card["cardPurchaseType"]);
    data.price = card.Int("price", 0, 0, kMaxPrice);
    // Price 0 is accepted for the other purchase types, but a card sold for coins has to cost
    // something.
    if (data.cardPurchaseType == CardPurchaseType::COIN && data.price <= 0)
      card.Fail("a COIN card needs a price above 0");
    data.look = ReadLook(card["look"], type == CardType::SCREW);
    if (type == CardType::SCREW) data.cardColor = ReadColor(card["cardColor"]);
    // Pushed once per card, which keeps the hole looks in the same order as the boards they belong
    // to.
    if (holeLooks) holeLooks->push_back(ReadLook(card["holeLook"], false));
    series.allCardDatas.push_back(data);
  }
  // The bounds check on special units also depends on this, as it uses the series size minus one
  // as its upper limit.
  if (series.allCardDatas.empty()) in.Fail("a series needs at least one card");
}

// Copies the looks in card order, so index i in the result is the look of card id i.
std::vector<SkinLook> LooksOf(const CardScriptable& series) {
  std::vector<SkinLook> looks;
  for (const CardData& card : series.allCardDatas) looks.push_back(card.look);
  return looks;
}

void ReadCatalogue(GameConfig& config, const rt::JsonReader& root) {
  root.OnlyMembers({"isMkt", "totalTarget", "specialTargets", "specialCardUnits", "series", "superHardCards"});
  config.isMkt = root.Bool("isMkt", false);
  config.totalTarget = root.Int("totalTarget", 0, 0, kMaxLevel);

  const rt::JsonReader series = root["series"];
  series.OnlyMembers({"screw", "bracket", "back", "screwSpecial", "bracketSpecial", "backSpecial"});
  // ReadSeries clears its series but only appends to the hole looks, so they are emptied here;
  // otherwise a second load would add to the first.
  config.backHoleNormalSkins.clear();
  config.backHoleSpecialSkins.clear();
  ReadSeries(series["screw"], CardType::SCREW, false, config.screwCardData, nullptr);
  ReadSeries(series["bracket"], CardType::BRACKET, false, config.bracketCardData, nullptr);
  ReadSeries(series["back"], CardType::BACK, false, config.backCardData, &config.backHoleNormalSkins);
  ReadSeries(series["screwSpecial"], CardType::SCREW, true, config.screwSpecialCardData, nullptr);
  ReadSeries(series["bracketSpecial"], CardType::BRACKET, true, config.bracketSpecialCardData, nullptr);
  ReadSeries(series["backSpecial"], CardType::BACK, true, config.backSpecialCardData, &config.backHoleSpecialSkins);
  config.bracketNormalSkins = LooksOf(config.bracketCardData);
  config.bracketSpecialSkins = LooksOf(config.bracketSpecialCardData);
  config.backNormalSkins = LooksOf(config.backCardData);
  config.backSpecialSkins = LooksOf(config.backSpecialCardData);

  const rt::JsonReader targets = root["specialTargets"];
  config.specialTargets.clear();
  for (size_t i = 0; i < targets.size(); ++i) config.specialTargets.push_back(targets[i].Int(1, kMaxTarget));
  if (config.specialTargets.empty()) targets.Fail("needs at least one target");
  // Summed in 64 bits from an int64_t start value, so a long list of targets cannot overflow.
  const int64_t covered = std::accumulate(config.specialTargets.begin(), config.specialTargets.end(), int64_t(0));
  // Every level up to totalTarget must fall in a segment: targets {5, 10} cover 15 levels, so a
  // totalTarget of 15 passes and 16 fails.
  if (covered < config.totalTarget)
    targets.Fail("the targets cover " + std::to_string(covered) + " levels, fewer than totalTarget " +
                 std::to_string(config.totalTarget));

  const rt::JsonReader units = root["specialCardUnits"];
  config.specialCardUnits.clear();
  for (size_t i = 0; i < units.size(); ++i) {
    units[i].OnlyMembers({"cardType", "cardId"});
    CardSpecialUnit unit;
    unit.cardType = ReadCardType(units[i]["cardType"]);
    const size_t cards = config.CardSeries(unit.cardType, true).allCardDatas.size();
    // The id must exist in the special series of that type. With 4 cards the range is 0 to 3.
    unit.cardId = units[i]["cardId"].Int(int64_t{0}, int64_t(cards) - 1);
    config.specialCardUnits.push_back(unit);
  }
  // Unit i is the reward of segment i, so there may not be fewer units than targets; extra ones
  // are accepted.
  if (config.specialCardUnits.size() < config.specialTargets.size())
    units.Fail("needs one card per special target (" + std::to_string(config.specialTargets.size()) + "), found " +
               std::to_string(config.specialCardUnits.size()));

  const rt::JsonReader superHard = root["superHardCards"];
  config.superHardScript.allSuperHardCards.clear();
  for (size_t i = 0; i < superHard.size(); ++i) {
    const rt::JsonReader card = superHard[i];
    card.OnlyMembers({"cardId", "levelUnlock", "coinReward", "coinUnlock"});
    // The id is also the index of the level to play, so the order of these cards matters as much
    // as in the skin series.
    CheckId(card["cardId"], i);
    SuperHardCardData data;
    data.cardId = int32_t(i);
    data.levelUnlock = card["levelUnlock"].Int(1, kMaxLevel);
    data.coinReward = card["coinReward"].Int(int64_t{0}, int64_t{kMaxPrice});
    data.coinUnlock = card["coinUnlock"].Int(int64_t{0}, int64_t{kMaxPrice});
    config.superHardScript.allSuperHardCards.push_back(data);
  }
}

}  // namespace

// `source` stands in for a file path in error messages, for text that does not come from a file.
void LoadCatalogueText(GameConfig& config, const std::string& text, const std::string& source) {
  const rt::Json doc = rt::ParseJson(text, source);
  ReadCatalogue(config, rt::JsonReader(doc, source));
}

void LoadCatalogueFile(GameConfig& config, const std::string& path) {
  const rt::Json doc = rt::ReadJsonFile(path);
  ReadCatalogue(config, rt::JsonReader(doc, path));
}

}  // namespace boltfall
