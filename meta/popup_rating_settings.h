// Where the rating popup sends a happy player: the store page of the game's own package, from
// data/config/store.json: {"packageId": "com.example.game", "storePageUrl": "https://.../details?id="}.
#pragma once
#include <filesystem>
#include <string>

namespace boltfall {

struct StoreSettings {
  std::string packageId;     // letters, digits, '.' and '_' only; at least two dot-separated parts
  std::string storePageUrl;  // https address the package id is appended to

  // The store page of the package.
  std::string PageUrl() const { return storePageUrl + packageId; }
};

// Throws rt::DataError naming the file and the field.
StoreSettings LoadStoreSettings(const std::filesystem::path& file);
StoreSettings ParseStoreSettings(const std::string& text, const std::string& source);

}  // namespace boltfall
