// Reads the catalogue file (data/catalogue.json) into a GameConfig, checking every value: a bad
// file fails with an rt::DataError naming the file, the field and the index
// ("data/catalogue.json.series.screw[3].price: ...").
#pragma once
#include <string>

namespace boltfall {

class GameConfig;

void LoadCatalogueFile(GameConfig& config, const std::string& path);
// The same from text already read; `source` names it in errors.
void LoadCatalogueText(GameConfig& config, const std::string& text, const std::string& source);

}  // namespace boltfall
