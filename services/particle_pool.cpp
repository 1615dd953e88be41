/*
 * Plays pooled particle effects from rings keyed by the object ID of their template. Playing by
 * type looks up the short-cut and passes its template on to the play by template, which creates a
 * missing ring and then advances it. Nothing is handed back after a play: isPlaying alone tells
 * whether an instance is free. The static tables hold weak handles, so an instance destroyed
 * elsewhere shows up as null and is replaced when its turn comes.
 */
#include "services/particle_pool.h"

#include <spdlog/spdlog.h>

#include <stdexcept>

#include "runtime/core/engine.h"
#include "services/pool_controler.h"

namespace boltfall {
namespace {

int32_t IdentityOf(const rt::ParticleEffect& prefab) { return prefab.gameObject().GetInstanceID(); }

}  // namespace

// ---- ParticlePool::Pool

ParticlePool::Pool::Pool(rt::ParticleEffect* prefab_, int32_t initialQuantity, rt::Transform* parent)
    : m_sRoot(parent), prefab(prefab_) {
  if (!prefab_) throw std::invalid_argument("ParticlePool: no effect template");
  // Play reads a slot without testing for an empty ring, so the minimum of one is enforced here.
  if (initialQuantity < 1) {
    throw std::invalid_argument("ParticlePool: ring of '" + prefab_->name() + "' needs at least 1 instance, got " +
                                std::to_string(initialQuantity));
  }
  inactive.reserve(static_cast<size_t>(initialQuantity));
  for (int32_t i = 0; i < initialQuantity; ++i) inactive.emplace_back(NewInstance());
}

rt::ParticleEffect* ParticlePool::Pool::NewInstance() {
  rt::ParticleEffect* source = prefab.get();
  if (!source) throw std::logic_error("ParticlePool: the effect template of the ring has been destroyed");
  rt::ParticleEffect* effect = source->engine().Instantiate(*source, m_sRoot.get());
  // A copy is stopped at once so that a fresh instance counts as free when Play tests isPlaying.
  effect->Stop();
  return effect;
}

rt::ParticleEffect* ParticlePool::Pool::Play(rt::Vec3 worldPosition, float worldRotation) {
  // Steps to the next slot and wraps: with 3 instances, index 1 goes to 2 and 2 goes to 0. A new
  // ring of 3 starts at index 0, so its first play uses slot 1.
  index = index + 1 < static_cast<int32_t>(inactive.size()) ? index + 1 : 0;
  const auto at = inactive.begin() + index;
  if (*at == nullptr) {
    *at = NewInstance();  // destroyed with its scene: replace it in place
  } else if ((*at)->isPlaying()) {
    // The new copy goes in front of the busy one. If B is due but playing in A, B, C, the ring
    // becomes A, N, B, C and N plays; B is due again next.
    inactive.insert(at, NewInstance());
  }
  // Read again by index, because the insert may have reallocated the vector and invalidated the
  // iterator.
  rt::ParticleEffect* effect = inactive[static_cast<size_t>(index)].get();
  effect->transform().SetPosition(worldPosition);
  effect->transform().SetRotation(worldRotation);
  effect->Play();
  return effect;
}

void ParticlePool::Pool::Release() {
  // Leaves the ring empty, below the minimum Play relies on; ParticlePool::Release erases the ring
  // right after this call.
  auto instances = std::move(inactive);
  inactive.clear();
  index = 0;
  for (const rt::Ref<rt::ParticleEffect>& instance : instances)
    if (rt::ParticleEffect* e = instance.get()) e->engine().DestroyImmediate(&e->gameObject());
}

// ---- ParticlePool

rt::Transform* ParticlePool::Root() {
  // The handle also compares equal to null once its node is destroyed, so the next call finds or
  // creates another.
  if (root == nullptr) {
    rt::Engine* engine = rt::Engine::Active();
    if (!engine) throw std::logic_error("ParticlePool: no running engine");
    if (PoolControler* controler = engine->FindObjectOfType<PoolControler>()) {
      root = &controler->transform();
    } else {
      root = &engine->CreateObject("ParticlePool")->transform();
    }
  }
  return root.get();
}

void ParticlePool::Init(rt::ParticleEffect* prefab, int32_t quantity, rt::Transform* parent) {
  // A ring that exists keeps its size and parent, whatever is passed here.
  if (!prefab || pools.count(IdentityOf(*prefab))) return;
  pools.emplace(IdentityOf(*prefab), Pool(prefab, quantity, parent));
}

void ParticlePool::Preload(rt::ParticleEffect* prefab, int32_t quantity, rt::Transform* parent) {
  Init(prefab, quantity, parent);
}

rt::ParticleEffect* ParticlePool::Play(rt::ParticleEffect* prefab, rt::Vec3 worldPosition, float worldRotation) {
  if (!prefab) throw std::invalid_argument("ParticlePool::Play: no effect template");
  auto it = pools.find(IdentityOf(*prefab));
  if (it == pools.end()) {
    rt::Transform* holder = &prefab->engine().CreateObject("VFX_" + prefab->name(), Root())->transform();
    it = pools.emplace(IdentityOf(*prefab), Pool(prefab, ON_DEMAND_POOL_SIZE, holder)).first;
  }
  return it->second.Play(worldPosition, worldRotation);
}

rt::ParticleEffect* ParticlePool::Play(ParticleType type, rt::Vec3 worldPosition, float worldRotation) {
  auto it = shortcuts.find(type);
  if (it == shortcuts.end() || it->second == nullptr)
    throw std::out_of_range("ParticlePool: no effect for particle type " + ToString(type));
  return Play(it->second.get(), worldPosition, worldRotation);
}

void ParticlePool::Release(rt::ParticleEffect* prefab) {
  if (!prefab || !prefab->IsAlive()) return;
  // Looks up the template's ID. An instance taken from a ring has its own ID and no ring, so
  // passing one destroys just that instance.
  auto it = pools.find(IdentityOf(*prefab));
  if (it != pools.end()) {
    it->second.Release();
    pools.erase(it);
  } else if (prefab->gameObject().isAsset()) {
    // Destroying a template would break every later copy of it.
    spdlog::warn("ParticlePool: '{}' has no ring; its template is kept", prefab->name());
  } else {
    prefab->engine().DestroyImmediate(&prefab->gameObject());
  }
}

void ParticlePool::Release(ParticleType type) {
  // The short-cut itself stays registered, so a later play of the type builds a new ring on
  // demand.
  auto it = shortcuts.find(type);
  if (it != shortcuts.end()) Release(it->second.get());
}

void ParticlePool::Shortcut(ParticleType type, rt::ParticleEffect* prefab) { shortcuts[type] = prefab; }

ParticlePool::Pool* ParticlePool::GetPool(const rt::ParticleEffect* prefab) {
  if (!prefab) return nullptr;
  auto it = pools.find(IdentityOf(*prefab));
  return it == pools.end() ? nullptr : &it->second;
}

}  // namespace boltfall
