/*
 * Hands out ids from 1 and counts an object's end once, whether Expire or the destructor comes
 * first.
 */
#include "runtime/core/object.h"

namespace rt {

namespace {
int32_t g_nextId = 1;
uint64_t g_expired = 0;
}  // namespace

Object::Object() : id_(g_nextId++), life_(std::make_shared<int>(0)) {}
Object::~Object() {
  if (life_) ++g_expired;
}

uint64_t Object::ExpiredCount() { return g_expired; }

void Object::Expire() {
  if (!life_) return;
  life_.reset();
  ++g_expired;
}

}  // namespace rt
