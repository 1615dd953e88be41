#include "meta/popup_rating_settings.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <regex>
#include <sstream>

#include "runtime/io/json_read.h"

namespace boltfall {

StoreSettings ParseStoreSettings(const std::string& text, const std::string& source) {
  const rt::Json json = rt::ParseJson(text, source);
  rt::JsonReader root(json, source);
  StoreSettings settings;
  rt::JsonReader id = root["packageId"];
  settings.packageId = id.String();
  // A package id goes into an address: only the characters of a package name, so it can never
  // add a query, a fragment or another path.
  static const std::regex kPackage("[A-Za-z][A-Za-z0-9_]*(\\.[A-Za-z][A-Za-z0-9_]*)+");
  if (!std::regex_match(settings.packageId, kPackage)) id.Fail("not a package id");
  rt::JsonReader url = root["storePageUrl"];
  settings.storePageUrl = url.String();
  static const std::regex kUrl("https://[A-Za-z0-9.-]+(/[A-Za-z0-9._~/-]*)?(\\?[A-Za-z0-9_]+=)?");
  if (!std::regex_match(settings.storePageUrl, kUrl)) url.Fail("not an https address ending where the id goes");
  return settings;
}

StoreSettings LoadStoreSettings(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw rt::DataError(file.string() + ": cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return ParseStoreSettings(text.str(), file.string());
}

}  // namespace boltfall
