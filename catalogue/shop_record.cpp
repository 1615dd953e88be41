/*
 * Maps a card kind to the matching fields of the player record, so callers can treat screws,
 * brackets and backs alike. The list selectors return references into the record itself, so a
 * write through one changes the record directly; the checks and the badge search read through the
 * same selectors. The equipped card is kept apart from these lists, as an id and a special flag
 * per kind.
 */
#include "catalogue/shop_record.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "runtime/core/checked_at.h"

namespace boltfall {

namespace {

const char* UnlockName(CardType type) {
  switch (type) {
    case CardType::SCREW: return "screwUnlockStatus";
    case CardType::BRACKET: return "bracketUnlockStatus";
    case CardType::BACK: return "backUnlockStatus";
  }
  // For an unknown kind UnlockList throws before the checked read starts, so this fallback does
  // not reach an out-of-range message.
  return "unlockStatus";
}

const char* SpecialName(CardType type) {
  switch (type) {
    case CardType::SCREW: return "screwSpecialUnlockStatus";
    case CardType::BRACKET: return "bracketSpecialUnlockStatus";
    case CardType::BACK: return "backSpecialUnlockStatus";
  }
  return "specialUnlockStatus";
}

}  // namespace

std::vector<bool>& UnlockList(PlayerRecord& record, CardType type) {
  switch (type) {
    case CardType::SCREW: return record.screwUnlockStatus;
    case CardType::BRACKET: return record.bracketUnlockStatus;
    case CardType::BACK: return record.backUnlockStatus;
  }
  throw std::invalid_argument("UnlockList: unknown card type");
}

std::vector<int32_t>& SpecialStatusList(PlayerRecord& record, CardType type) {
  switch (type) {
    case CardType::SCREW: return record.screwSpecialUnlockStatus;
    case CardType::BRACKET: return record.bracketSpecialUnlockStatus;
    case CardType::BACK: return record.backSpecialUnlockStatus;
  }
  throw std::invalid_argument("SpecialStatusList: unknown card type");
}

std::vector<bool>& SpecialNotiList(PlayerRecord& record, CardType type) {
  switch (type) {
    case CardType::SCREW: return record.screwSpecialNotiStatus;
    case CardType::BRACKET: return record.bracketSpecialNotiStatus;
    case CardType::BACK: return record.backSpecialNotiStatus;
  }
  throw std::invalid_argument("SpecialNotiList: unknown card type");
}

bool IsUnlockEntrySet(PlayerRecord& record, CardType type, int cardId) {
  return rt::CheckedAt(UnlockList(record, type), cardId, UnlockName(type));
}

bool OwnsCard(PlayerRecord& record, const CardData& card) {
  // These cards return before the list is read, so their ids need no entry in it; another card
  // whose id lies outside the list throws.
  if (card.cardPurchaseType == CardPurchaseType::FREE || card.cardPurchaseType == CardPurchaseType::DEFAULT)
    return true;
  return IsUnlockEntrySet(record, card.cardType, card.cardId);
}

int32_t SpecialStatus(PlayerRecord& record, CardType type, int cardId) {
  return rt::CheckedAt(SpecialStatusList(record, type), cardId, SpecialName(type));
}

// Id and flag are written together because they name a card only as a pair: id 2 is one card with
// the flag false and another with it true. Neither ownership nor range is checked here, and an
// unknown kind leaves the record unchanged.
void Equip(PlayerRecord& record, CardType type, int cardId, bool special) {
  switch (type) {
    case CardType::SCREW: record.screwCurrent = cardId, record.isScrewSpecial = special; break;
    case CardType::BRACKET: record.bracketCurrent = cardId, record.isBracketSpecial = special; break;
    case CardType::BACK: record.backCurrent = cardId, record.isBackSpecial = special; break;
  }
}

int CurrentCard(const PlayerRecord& record, CardType type) {
  switch (type) {
    case CardType::SCREW: return record.screwCurrent;
    case CardType::BRACKET: return record.bracketCurrent;
    case CardType::BACK: return record.backCurrent;
  }
  return 0;
}

bool IsCurrentSpecial(const PlayerRecord& record, CardType type) {
  switch (type) {
    case CardType::SCREW: return record.isScrewSpecial;
    case CardType::BRACKET: return record.isBracketSpecial;
    case CardType::BACK: return record.isBackSpecial;
  }
  return false;
}

// An empty list gives false.
bool AnySpecialNoti(PlayerRecord& record, CardType type) {
  const std::vector<bool>& flags = SpecialNotiList(record, type);
  return std::find(flags.begin(), flags.end(), true) != flags.end();
}

}  // namespace boltfall
