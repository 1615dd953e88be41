// Whether play is running, and the two scenes (loaded by the member's name).
#pragma once
#include <cstdint>

namespace boltfall {

enum class GameState : int32_t { GAMEPLAY = 0, FINISH = 1 };

enum class Scene : int32_t { Loading = 0, Game = 1 };

// "Loading" or "Game": the name the scene is registered and loaded by.
constexpr const char* SceneName(Scene scene) { return scene == Scene::Loading ? "Loading" : "Game"; }

}  // namespace boltfall
