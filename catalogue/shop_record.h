// The player's per-card lists by card kind: unlock entries of the normal series, status and
// badge flags of the special series, and equipping. Shared by the shop and the progress prizes.
#pragma once
#include <vector>

#include "catalogue/card_data.h"
#include "save/player_record.h"

namespace boltfall {


std::vector<bool>& UnlockList(PlayerRecord& record, CardType type);
std::vector<int32_t>& SpecialStatusList(PlayerRecord& record, CardType type);
std::vector<bool>& SpecialNotiList(PlayerRecord& record, CardType type);

// The unlock entry of normal card `cardId`; throws std::out_of_range naming the list.
bool IsUnlockEntrySet(PlayerRecord& record, CardType type, int cardId);
// Whether the player owns normal card `card`: FREE and DEFAULT cards always, the others by entry.
bool OwnsCard(PlayerRecord& record, const CardData& card);
// The special card status (0 locked, 1 earned, 2 owned); throws std::out_of_range naming the list.
int32_t SpecialStatus(PlayerRecord& record, CardType type, int cardId);

// Wears card `cardId` of the kind, from the special series when `special`.
void Equip(PlayerRecord& record, CardType type, int cardId, bool special);
// The kind's equipped card id and whether it is special.
int CurrentCard(const PlayerRecord& record, CardType type);
bool IsCurrentSpecial(const PlayerRecord& record, CardType type);

// Any special badge flag of the kind still set.
bool AnySpecialNoti(PlayerRecord& record, CardType type);

}  // namespace boltfall
