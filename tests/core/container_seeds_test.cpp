// The fuzzer's container seeds are real containers: each holds a movie that
// the search finds, so fuzzing starts inside every form.
#include <gtest/gtest.h>

#include <cstdlib>

#include "container/find_movies.h"
#include "fixtures/container_seeds.h"
#include "fixtures/temp_file.h"

namespace vexil {
namespace {

TEST(ContainerSeeds, EachHoldsAMovie) {
  for (const fixtures::SeedMovie& seed : fixtures::ContainerSeeds()) {
    SCOPED_TRACE(seed.name);
    if (seed.name.ends_with(".sit") && std::system("command -v unar >/dev/null 2>&1") != 0)
      continue;  // StuffIt needs unar
    const fixtures::TempFile file(seed.bytes, seed.name);
    const FoundMovies found = FindMovies(file.path());
    EXPECT_FALSE(found.movies.empty());
    EXPECT_EQ(found.problems, std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace vexil
