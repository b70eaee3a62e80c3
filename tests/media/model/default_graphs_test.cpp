/*
 * Checks the small graphs that models fall back on: two toon ramps and a plain white and a plain
 * black texture. They are made at first use and then shared, so the tests draw them to check their
 * pixels, delete them singly or all together, and ask again to see valid ones made anew.
 */
#include "media/model/default_graphs.h"

#include <gtest/gtest.h>

#include "media/graphics/graph.h"
#include "media/graphics/graph_record.h"
#include "support/model_records/model_fixture.h"

namespace varur {
namespace {

TEST(ModelDefaultGraphs, AreMadeOnceAndAgainAfterTheyWereDeleted) {
  test::RunningModels models;
  // Toon graphs are asked for by negative number; 0 names none and fails.
  EXPECT_EQ(ModelDefaultToonGraph(0), -1);
  const int ramp = ModelDefaultToonGraph(-2);
  ASSERT_GE(ramp, 0);
  EXPECT_EQ(ModelDefaultToonGraph(-2), ramp);
  const test::Picture picture = test::DrawnPicture(ramp);
  // The grey level equals the column: 37 gives 0x252525.
  for (const int x : {0, 37, 255}) EXPECT_EQ(picture.At(x, 5), 0x010101u * static_cast<unsigned>(x)) << x;

  const test::Picture steps = test::DrawnPicture(ModelDefaultToonGraph(-1));
  // The samples fit four steps of 64 columns: black up to 63, 0x55 up to 127, 0xAA from 128, and
  // white at 200.
  EXPECT_EQ(steps.At(100, 0), 0x555555u);
  EXPECT_EQ(steps.At(63, 7), 0x000000u);
  EXPECT_EQ(steps.At(127, 7), 0x555555u);
  EXPECT_EQ(steps.At(128, 3), 0xAAAAAAu);
  EXPECT_EQ(steps.At(200, 7), 0xFFFFFFu);

  const int white = ModelNoTextureGraph(0);
  // Neither black nor white, so a graph that drew nothing would show.
  EXPECT_EQ(test::DrawnPicture(white, 0x123456).At(3, 3), 0xFFFFFFu);
  EXPECT_EQ(test::DrawnPicture(ModelNoTextureGraph(1), 0x123456).At(3, 3), 0x000000u);
  // Both are 32-bit graphs with alpha.
  for (const int which : {0, 1})
    EXPECT_EQ(LookupGraphRecord(ModelNoTextureGraph(which))->image->format, TextureFormat::kSoftwareAlpha32) << which;
  DeleteHandleGeneric(white);
  DeleteHandleGeneric(ramp);
  EXPECT_GE(ModelNoTextureGraph(0), 0);
  EXPECT_TRUE(IsGraphHandleValid(ModelNoTextureGraph(0)));
  EXPECT_TRUE(IsGraphHandleValid(ModelDefaultToonGraph(-2)));
}

TEST(ModelDefaultGraphs, GoWithAllGraphsAndAreMadeAgainAtTheirNextUse) {
  test::RunningModels models;
  // Handles are kept from before the deletion, since asking again would make new graphs and hide
  // that the old ones are gone.
  const int graphs[] = {ModelNoTextureGraph(0), ModelNoTextureGraph(1), ModelDefaultToonGraph(-2),
                        ModelDefaultToonGraph(-1)};
  DeleteAllGraphHandles();
  for (const int graph : graphs) EXPECT_FALSE(IsGraphHandleValid(graph)) << graph;
  // Asks for black before white, so neither relies on the other having been made first.
  EXPECT_EQ(test::DrawnPicture(ModelNoTextureGraph(1), 0x123456).At(3, 3), 0x000000u);
  EXPECT_EQ(test::DrawnPicture(ModelNoTextureGraph(0), 0x123456).At(3, 3), 0xFFFFFFu);
  EXPECT_EQ(test::DrawnPicture(ModelDefaultToonGraph(-1)).At(200, 7), 0xFFFFFFu);
}

}  // namespace
}  // namespace varur
