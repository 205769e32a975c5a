#pragma once
// The simulator's outputs: the terminal table, CSV and the SVG difficulty chart.
#include <string>
#include <vector>

#include "sim/aggregate.h"

namespace pondara::sim {

std::string TextReport(const std::vector<LevelStats>& stats);
std::string CsvReport(const std::vector<LevelStats>& stats);
// Win rate per level (x) for each bot (one line each), with axes, grid and legend.
std::string SvgChart(const std::vector<LevelStats>& stats, const std::string& title);

// Writes a whole file; false with a message when it can not.
bool WriteTextFile(const std::string& path, const std::string& text, std::string& error);

}  // namespace pondara::sim
