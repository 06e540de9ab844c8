// The scope forms' star field when its surface cannot be made: the failure is
// said and the field left out, never drawn without a surface.
#include <gtest/gtest.h>

#include "scope/scope_star_field.h"
#include "shell/draw_target.h"
#include "tests/support/info_recorder.h"

namespace {

int scopeSurfaceDraws = 0;
bool CountScopeSurfaceDraw(const ScopeStarFieldRequest& request) {
  ++scopeSurfaceDraws;
  return request.surface != nullptr;
}

}  // namespace

TEST(ScopeStarFieldSurface, AFieldWithoutASurfaceIsLeftOut) {
  InfoRecorder info;
  SetScopeStarFieldDrawer(CountScopeSurfaceDraw);
  OffscreenWindow* kept = nullptr;
  struct Case {
    int width;  // wider than any surface can be: none is made
    bool drawn;
  } cases[] = {{200, true}, {20000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    scopeSurfaceDraws = 0;
    info.clear();
    ScopeStarFieldRequest field;
    field.rect = {0, 24, c.width, 150};
    EXPECT_EQ(DrawScopeStarField(field, &kept), c.drawn);
    EXPECT_EQ(scopeSurfaceDraws, c.drawn ? 1 : 0);
    EXPECT_EQ(kept != nullptr, c.drawn);
    if (c.drawn) {
      EXPECT_TRUE(info.messages().empty());
    } else {
      ASSERT_EQ(info.messages().size(), 1u);
      EXPECT_EQ(info.messages()[0].text1, "Not enough memory to draw the star field.");
    }
  }
  SetScopeStarFieldDrawer(nullptr);
  FreeScopeStarFieldSurface(&kept);
}
