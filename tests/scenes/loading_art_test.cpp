// The loading screen's pictures may be drawn ahead on a worker (the program starts them before it
// opens its window): the scene then shows those very pictures, each on its own image, and a later
// build of the scene draws its own alike.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "runtime/core/engine.h"
#include "runtime/core/log.h"
#include "runtime/io/memory_prefs.h"
#include "runtime/render/sprite.h"
#include "runtime/ui/ui_image.h"
#include "scenes/loading_scene.h"

namespace boltfall {
namespace {

struct Shown {
  std::string sprite;
  int width = 0, height = 0;
  bool operator==(const Shown&) const = default;
};

// Image object name -> what it shows, for the images that show a picture.
std::map<std::string, Shown> BuildLoadingScreen() {
  rt::Engine engine;
  engine.services().prefs = std::make_shared<rt::MemoryPreferenceStore>();
  RegisterLoadingScene(engine, {std::string(BOLTFALL_SOURCE_DIR) + "/data/catalogue.json"});
  engine.scenes().LoadScene("Loading");
  engine.Frame(1.f / 60);
  std::map<std::string, Shown> shown;
  for (const rt::Image* image : engine.FindObjectsOfType<rt::Image>())
    if (image->sprite)
      shown[image->name()] = {image->sprite->name, image->sprite->texture->width,
                                           image->sprite->texture->height};
  return shown;
}

TEST(LoadingArtTest, PicturesDrawnAheadAreShownOnTheirImagesAndALaterBuildDrawsItsOwn) {
  rt::LogCapture log;  // the launch's lines stay out of the test output
  DrawLoadingArtAhead();
  const std::map<std::string, Shown> ahead = BuildLoadingScreen();
  const std::map<std::string, std::string> expected = {{"Background", "loading_sky"},
                                                       {"Pattern", "loading_pattern"},
                                                       {"Logo", "loading_logo"},
                                                       {"LoadingBar", "loading_track"},
                                                       {"Fill", "loading_fill"}};
  for (const auto& [image, sprite] : expected) {
    ASSERT_TRUE(ahead.count(image)) << image << " shows no picture";
    EXPECT_EQ(ahead.at(image).sprite, sprite) << image;
  }
  EXPECT_EQ(BuildLoadingScreen(), ahead) << "a build without pictures drawn ahead shows other ones";
}

}  // namespace
}  // namespace boltfall
