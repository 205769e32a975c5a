/*
 * Checks the CSV, SVG chart and plain-text reports made from run results, and the error from a
 * failed file write. Results pass through Aggregate first, so a mistake in the totals shows up
 * here too. The reports come back as strings and are searched for fragments, which leaves the
 * layout around those fragments free to change.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "sim/report.h"

namespace pondara::sim {
namespace {

// Four runs on each of levels 1 to 3, two per bot. Greedy wins 2, 2 and 1 of its pairs and random
// 1, 0 and 0, which gives the rates 1, 1, 0.5 and 0.5, 0, 0 that the tests below look for.
std::vector<LevelStats> Sample() {
    std::vector<RunResult> results;
    auto add = [&](int level, const char* bot, bool won, const char* file = "") {
        RunResult r;
        r.level = level;
        r.levelFile = file;
        r.bot = bot;
        r.outcome = won ? RunOutcome::Won : RunOutcome::Lost;
        r.stars = won ? 3 : 0;
        r.movesUsed = 10;
        r.score = 1000;
        r.turns = 10;
        r.cascadeSum = 12;
        results.push_back(r);
    };
    for (int level = 1; level <= 3; ++level) {
        add(level, "greedy", true);
        add(level, "greedy", level != 3);
        add(level, "random", level == 1);
        add(level, "random", false);
    }
    return Aggregate(results);
}

TEST(Report, CsvHasOneRowPerLevelAndBotAndQuotesAwkwardNames) {
    std::string csv = CsvReport(Sample());
    size_t lines = static_cast<size_t>(std::count(csv.begin(), csv.end(), '\n'));
    // One header line plus 3 levels times 2 bots.
    EXPECT_EQ(lines, 1u + 6u);
    EXPECT_NE(csv.find("\n1,greedy,2,2,0,1.0000,"), std::string::npos) << csv;
    EXPECT_NE(csv.find("\n3,greedy,2,1,0,0.5000,"), std::string::npos) << csv;
    EXPECT_NE(csv.find("\n2,random,2,0,0,0.0000,"), std::string::npos) << csv;

    RunResult r;
    r.levelFile = "drafts/a \"hard\", one.json";
    r.bot = "greedy";
    r.outcome = RunOutcome::Won;
    std::string quoted = CsvReport(Aggregate({r}));
    // The file name takes the place of the level number. Its comma and quotes force the field into
    // quotes, and each inner quote is doubled.
    EXPECT_NE(quoted.find("\n\"drafts/a \"\"hard\"\", one.json\",greedy,"), std::string::npos) << quoted;
}

TEST(Report, ChartDrawsOneLinePerBotThroughEveryLevelWithAxesAndLegend) {
    std::string svg = SvgChart(Sample(), "Win rate <by> level & bot");
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\"", 0), 0u);
    EXPECT_NE(svg.find("Win rate &lt;by&gt; level &amp; bot"), std::string::npos);
    EXPECT_EQ(svg.find("<by>"), std::string::npos);

    std::regex poly("<polyline [^>]*points=\"([^\"]*)\"");
    std::vector<std::vector<std::pair<double, double>>> series;
    for (std::sregex_iterator it(svg.begin(), svg.end(), poly), end; it != end; ++it) {
        std::vector<std::pair<double, double>> pts;
        // The inner iterator keeps pointing into the string it searches, so the match is copied
        // into a named string that outlives the loop.
        std::string s = (*it)[1];
        std::regex pt("([0-9.]+),([0-9.]+)");
        for (std::sregex_iterator p(s.begin(), s.end(), pt), e; p != e; ++p)
            pts.push_back({std::stod((*p)[1]), std::stod((*p)[2])});
        series.push_back(pts);
    }
    // Asserted, not just expected, because the code below indexes both series and three points in
    // each.
    ASSERT_EQ(series.size(), 2u);
    for (const auto& pts : series) ASSERT_EQ(pts.size(), 3u);
    // Greedy: 100 %, 100 %, 50 %; random: 50 %, 0 %, 0 %. Higher rates are higher up (smaller y).
    const auto& g = series[0];
    const auto& r = series[1];
    EXPECT_DOUBLE_EQ(g[0].second, g[1].second);
    EXPECT_LT(g[1].second, g[2].second);
    // Both points stand for 50 %, so the two lines must share one vertical scale.
    EXPECT_DOUBLE_EQ(g[2].second, r[0].second);
    EXPECT_LT(r[0].second, r[1].second);
    EXPECT_LT(g[0].first, g[1].first);
    EXPECT_LT(g[1].first, g[2].first);
    // The 0 % and 100 % grid lines bracket the points.
    EXPECT_NE(svg.find(">0%</text>"), std::string::npos);
    EXPECT_NE(svg.find(">100%</text>"), std::string::npos);
    EXPECT_NE(svg.find(">level</text>"), std::string::npos);
    EXPECT_NE(svg.find(">win rate</text>"), std::string::npos);
    // Legend entries name the bots.
    EXPECT_NE(svg.find(">greedy</text>"), std::string::npos);
    EXPECT_NE(svg.find(">random</text>"), std::string::npos);
    for (const char* level : {">1</text>", ">2</text>", ">3</text>"}) EXPECT_NE(svg.find(level), std::string::npos);
}

TEST(Report, TextTableListsFailuresWithTheirReplayCommand) {
    RunResult bad;
    bad.level = 9;
    bad.bot = "random";
    bad.seed = 31337;
    bad.outcome = RunOutcome::Failed;
    bad.error = "a piece rests in a NONE cell (4, 2)";
    std::string text = TextReport(Aggregate({bad}));
    EXPECT_NE(text.find("FAILED 9, bot random: a piece rests in a NONE cell (4, 2)"), std::string::npos) << text;
    EXPECT_NE(text.find("--replay-seed 31337"), std::string::npos) << text;
}

TEST(Report, WritingToAMissingFolderFailsWithTheReason) {
    std::string error;
    EXPECT_FALSE(WriteTextFile("/nonexistent-folder-for-sim-test/out.csv", "x", error));
    EXPECT_NE(error.find("/nonexistent-folder-for-sim-test/out.csv"), std::string::npos);
}

}  // namespace
}  // namespace pondara::sim
