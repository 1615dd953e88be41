// Work taken on a later frame: on a worker thread it runs apart from the frame; in frame it runs
// on the thread that takes it, the first time it is asked for, and not at all when dropped first.
#include "runtime/core/frame_task.h"

#include <gtest/gtest.h>

#include <thread>

namespace rt {
namespace {

TEST(FrameTaskTest, InFrameTheWorkRunsWhenTakenOnTheTakingThread) {
  bool ran = false;
  FrameTask<std::thread::id> task(true, [&] {
    ran = true;
    return std::this_thread::get_id();
  });
  EXPECT_FALSE(ran) << "run before it was asked for";
  EXPECT_TRUE(task.Done()) << "in frame, the result is there to take";
  EXPECT_EQ(task.Take(), std::this_thread::get_id());
  EXPECT_TRUE(ran);
  EXPECT_FALSE(task.valid());
}

TEST(FrameTaskTest, InFrameWorkDroppedBeforeItIsTakenNeverRuns) {
  bool ran = false;
  FrameTask<int> task(true, [&] {
    ran = true;
    return 1;
  });
  task.Drop();
  EXPECT_FALSE(task.valid());
  EXPECT_FALSE(ran);
}

TEST(FrameTaskTest, OnAWorkerTheWorkRunsOnAnotherThread) {
  FrameTask<std::thread::id> task(false, [] { return std::this_thread::get_id(); });
  while (!task.Done()) std::this_thread::yield();
  EXPECT_NE(task.Take(), std::this_thread::get_id());
}

}  // namespace
}  // namespace rt
