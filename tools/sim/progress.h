#pragma once
// A one-line progress bar, drawn only on a terminal (a pipe or a file gets none).
#include <chrono>
#include <cstdio>
#include <string>

namespace pondara::sim {

class ProgressBar {
public:
    // `enabled` false (or `out` not a terminal when `onlyOnTerminal`) draws nothing.
    ProgressBar(std::FILE* out, int total, bool enabled, bool onlyOnTerminal = true);
    ~ProgressBar() { Finish(); }
    void Update(int done, int failed);
    // Clears the line so the report starts on a clean one.
    void Finish();
    bool active() const { return active_; }

    // The text of the bar (no carriage return), for a width in columns.
    static std::string Render(int done, int total, int failed, double seconds, int width);

private:
    std::FILE* out_;
    int total_;
    bool active_;
    bool drawn_ = false;
    std::chrono::steady_clock::time_point start_, last_;
};

}  // namespace pondara::sim
