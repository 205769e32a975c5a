/*
 * Checks the text of a progress bar and when it is written to a stream. Render is tested on its
 * own as a string made from runs done, total, failures, elapsed seconds and width. The bar object
 * is tested on a temporary file, whose write position shows whether anything was drawn.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "sim/progress.h"

namespace pondara::sim {
namespace {

TEST(ProgressBar, RendersDoneTotalRateAndTimeLeft) {
    // 50 runs in 10 s is 5.0/s, so the 150 still to do need 30 s.
    std::string half = ProgressBar::Render(50, 200, 0, 10.0, 72);
    EXPECT_EQ(half.size(), 72u);
    EXPECT_NE(half.find(" 50/200 runs"), std::string::npos) << half;
    EXPECT_NE(half.find("5.0/s"), std::string::npos) << half;
    EXPECT_NE(half.find("30s left"), std::string::npos) << half;
    size_t hashes = static_cast<size_t>(std::count(half.begin(), half.end(), '#'));
    size_t dots = static_cast<size_t>(std::count(half.begin(), half.end(), '.'));
    EXPECT_NEAR(static_cast<double>(hashes) / static_cast<double>(hashes + dots - 2), 0.25, 0.05);  // "5.0" has a dot

    std::string done = ProgressBar::Render(200, 200, 3, 10.0, 72);
    EXPECT_NE(done.find("3 failed"), std::string::npos);
    EXPECT_EQ(done.find("left"), std::string::npos);
    EXPECT_EQ(done.find(".]"), std::string::npos);  // full bar
    // Nonsense counts are clamped, not drawn past the bar.
    EXPECT_EQ(ProgressBar::Render(500, 0, 0, 0, 40).find('.'), std::string::npos);
}

TEST(ProgressBar, DrawsNothingWhenTheOutputIsNotATerminal) {
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    {
        ProgressBar bar(f, 10, true);
        EXPECT_FALSE(bar.active());
        for (int k = 0; k <= 10; ++k) bar.Update(k, 0);
    }
    // Read after the bar's scope has ended, so a write from its destructor would show up here as
    // well.
    EXPECT_EQ(std::ftell(f), 0L);
    {
        // Forced on (as if on a terminal), it draws and clears its line.
        ProgressBar bar(f, 10, true, false);
        EXPECT_TRUE(bar.active());
        bar.Update(10, 0);
    }
    EXPECT_GT(std::ftell(f), 0L);
    std::fclose(f);
}

}  // namespace
}  // namespace pondara::sim
