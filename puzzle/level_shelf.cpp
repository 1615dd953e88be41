/*
 * Serves levels by index from a cache that fills on demand: Template goes through Read, which
 * calls the reader for data not yet held. Copies of a shelf point at one Shelf, so a level read
 * through one copy is ready for the others.
 */
#include "puzzle/level_shelf.h"

#include "puzzle/level.h"
#include "puzzle/level_template.h"
#include "runtime/core/checked_at.h"

namespace boltfall {

LevelShelf::LevelShelf(std::string name, puzzle::LevelList list, int count, Reader read)
    : shelf_(std::make_shared<Shelf>()) {
  shelf_->name = std::move(name);
  shelf_->list = list;
  shelf_->read = std::move(read);
  shelf_->data.resize(size_t(count));
  shelf_->templates.resize(size_t(count));
}

LevelShelf LevelShelf::FromFolder(std::string name, const std::string& levelsRoot, puzzle::LevelList list) {
  return LevelShelf(std::move(name), list, puzzle::CountLevelFiles(levelsRoot, list),
                    [levelsRoot, list](int index) { return puzzle::LoadListLevel(levelsRoot, list, index); });
}

LevelShelf LevelShelf::FromData(std::string name, puzzle::LevelList list, std::vector<puzzle::LevelData> levels) {
  // The reader owns a share of the vector, so the levels outlive this call and copies of the
  // reader do not duplicate them.
  auto shared = std::make_shared<const std::vector<puzzle::LevelData>>(std::move(levels));
  return LevelShelf(std::move(name), list, int(shared->size()), [shared](int index) { return (*shared)[size_t(index)]; });
}

size_t LevelShelf::size() const { return shelf_ ? shelf_->data.size() : 0; }

const std::shared_ptr<const puzzle::LevelData>& LevelShelf::Read(int index) const {
  if (!shelf_) throw std::out_of_range(rt::IndexError("levels", index, 0));
  std::shared_ptr<const puzzle::LevelData>& level = rt::CheckedAt(shelf_->data, index, shelf_->name);
  // Stored only after the reader returns: if it throws, the slot stays null and the next request
  // reads again.
  if (!level) level = std::make_shared<const puzzle::LevelData>(shelf_->read(index));
  return level;
}

const puzzle::LevelData& LevelShelf::Data(int index) const { return *Read(index); }

const rt::Ref<Level>& LevelShelf::Template(rt::Engine& engine, int index) const {
  // Read also checks the index, which the plain subscript into templates relies on; both vectors
  // have the same length.
  const std::shared_ptr<const puzzle::LevelData>& level = Read(index);
  rt::Ref<Level>& made = shelf_->templates[size_t(index)];
  if (!made) made = CreateLevelTemplate(engine, shelf_->list, index, level);
  return made;
}

}  // namespace boltfall
