// Base of everything the scene owns: a name, a process-unique identity and a life token that
// weak handles watch.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace rt {

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Identity the runtime gives each live object; never reused within a process.
  int32_t GetInstanceID() const { return id_; }
  // False once the object has been destroyed (its handles then compare equal to nothing).
  bool IsAlive() const { return life_ != nullptr; }
  const std::shared_ptr<const void>& lifeToken() const { return life_; }
  // Objects destroyed so far in this process: a view kept over scene objects that saw the same
  // count knows that none of its handles has expired since.
  static uint64_t ExpiredCount();

 protected:
  // Expires every handle to this object; called by the runtime when it destroys the object.
  void Expire();

 private:
  int32_t id_;
  std::shared_ptr<const void> life_;
};

}  // namespace rt
