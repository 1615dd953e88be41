// One level list as the game plays it: its length is known from the start, and a level's file is
// read and checked, and its template made, the first time the level is asked for. The lists run
// to hundreds of files; a session plays a few of them.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "puzzle/level_data.h"
#include "runtime/core/engine.h"
#include "runtime/core/ref.h"

namespace boltfall {

class Level;

class LevelShelf {
 public:
  // Gives level `index` of the list (a file read); throws rt::DataError naming the file and field.
  using Reader = std::function<puzzle::LevelData(int index)>;

  LevelShelf() = default;  // a list of no levels
  // `name` ("levels") names the list in index errors.
  LevelShelf(std::string name, puzzle::LevelList list, int count, Reader read);
  // The list's folder under levelsRoot (data/levels), counted now: rt::DataError for a missing or
  // empty folder or a gap in the numbering.
  static LevelShelf FromFolder(std::string name, const std::string& levelsRoot, puzzle::LevelList list);
  // Levels already read (tests, previews).
  static LevelShelf FromData(std::string name, puzzle::LevelList list, std::vector<puzzle::LevelData> levels);

  size_t size() const;
  bool empty() const { return size() == 0; }
  // Level `index`, read on first use: std::out_of_range("levels: index 12 of 10") outside the
  // list, rt::DataError naming the file and field for a damaged file (asked again, it is read again).
  const puzzle::LevelData& Data(int index) const;
  // Level `index`'s template, made on first use (same errors as Data).
  const rt::Ref<Level>& Template(rt::Engine& engine, int index) const;

 private:
  struct Shelf {
    std::string name;
    puzzle::LevelList list = puzzle::LevelList::Normal;
    Reader read;
    std::vector<std::shared_ptr<const puzzle::LevelData>> data;  // null until read
    std::vector<rt::Ref<Level>> templates;                        // null until made
  };
  const std::shared_ptr<const puzzle::LevelData>& Read(int index) const;
  std::shared_ptr<Shelf> shelf_;  // shared by the scene loads that play from the list
};

}  // namespace boltfall
