/*
 * Draws one line that is rewritten in place: Update decides whether a redraw is due and prints
 * what Render composes, and Finish blanks the line. The drawn_ flag lets the first update through
 * at once and makes a second Finish do nothing.
 */
#include "sim/progress.h"

#include <unistd.h>
#include <algorithm>

#include "platform/log.h"

namespace pondara::sim {

ProgressBar::ProgressBar(std::FILE* out, int total, bool enabled, bool onlyOnTerminal)
    : out_(out), total_(total), active_(enabled && out && (!onlyOnTerminal || ::isatty(::fileno(out)))) {
    start_ = last_ = std::chrono::steady_clock::now();
}

std::string ProgressBar::Render(int done, int total, int failed, double seconds, int width) {
    // At least 1, which gives the clamp a valid range and keeps the division by total from being
    // by zero.
    total = std::max(total, 1);
    done = std::clamp(done, 0, total);
    double rate = seconds > 0 ? done / seconds : 0;
    std::string tail = Format(" %d/%d runs", done, total);
    if (failed > 0) tail += Format(", %d failed", failed);
    if (rate > 0) {
        tail += Format(", %.1f/s", rate);
        if (done < total) tail += Format(", %.0fs left", (total - done) / rate);
    }
    // The bar gets what the tail and two brackets leave. With 30 of 120 done, 2 failed, 10 seconds
    // and width 72, the tail takes 39 characters, the bar 31, and 31 * 30 / 120 fills 7.
    int barWidth = std::max(10, width - static_cast<int>(tail.size()) - 2);
    int filled = static_cast<int>(static_cast<long long>(barWidth) * done / total);
    return "[" + std::string(static_cast<size_t>(filled), '#') +
           std::string(static_cast<size_t>(barWidth - filled), '.') + "]" + tail;
}

void ProgressBar::Update(int done, int failed) {
    if (!active_) return;
    auto now = std::chrono::steady_clock::now();
    // A few redraws a second are enough; the last one always shows.
    if (drawn_ && done < total_ && now - last_ < std::chrono::milliseconds(100)) return;
    last_ = now;
    double seconds = std::chrono::duration<double>(now - start_).count();
    std::fprintf(out_, "\r%s", Render(done, total_, failed, seconds, 72).c_str());
    std::fflush(out_);
    drawn_ = true;
}

void ProgressBar::Finish() {
    if (!active_ || !drawn_) return;
    std::fprintf(out_, "\r%*s\r", 100, "");
    std::fflush(out_);
    drawn_ = false;
}

}  // namespace pondara::sim
