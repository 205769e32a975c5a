/*
 * Turns the statistics of each level and bot pair into a text table, CSV or an SVG chart. The
 * three report functions only build strings and leave the statistics untouched; WriteTextFile is
 * the one that touches the disk. They share LevelName, so a level is called the same in each
 * output, and the chart also uses that name to tell levels apart.
 */
#include "sim/report.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

#include "platform/log.h"

namespace pondara::sim {

namespace {
std::string LevelName(const LevelStats& s) { return s.levelFile.empty() ? std::to_string(s.level) : s.levelFile; }

// Fields of a CSV row: quoted when they hold a separator, a quote or a line break.
std::string CsvField(const std::string& v) {
    // Plain values pass unchanged. Otherwise the field is wrapped in quotes and inner quotes are
    // doubled: a"b becomes "a""b".
    if (v.find_first_of(",\"\r\n") == std::string::npos) return v;
    std::string q = "\"";
    for (char c : v) {
        if (c == '"') q += '"';
        q += c;
    }
    return q + "\"";
}

// Escapes text for element content as well as for quoted attributes, since the chart puts bot
// names in both. Working character by character keeps the ampersands it adds from being escaped
// again. The unsigned cast in the default case matters: with a signed char, the bytes of UTF-8
// text would compare as negative and be dropped.
std::string Xml(const std::string& v) {
    std::string out;
    for (char c : v) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default:
                // Control characters are not allowed in XML 1.0.
                if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n') out += c;
        }
    }
    return out;
}

std::string Num(double v, int decimals) { return Format("%.*f", decimals, v); }
}  // namespace

std::string TextReport(const std::vector<LevelStats>& stats) {
    std::string out = Format("%-8s %-9s %5s %6s %13s %15s %15s %6s %7s %6s\n", "level", "bot", "runs", "win%",
                             "moves used", "score", "stars 0/1/2/3", "turns", "cascade", "fails");
    for (const auto& s : stats) {
        // Format pads by bytes, so the rows use widths 14 and 16 where the header has 13 and 15.
        // "12.5±3.1" is 9 bytes but 8 columns, and padded to 14 bytes it fills 13 columns.
        std::string moves = Num(s.movesUsed.mean(), 1) + "±" + Num(s.movesUsed.stddev(), 1);
        std::string score = Num(s.score.mean(), 0) + "±" + Num(s.score.stddev(), 0);
        std::string stars = Format("%d/%d/%d/%d", s.stars[0], s.stars[1], s.stars[2], s.stars[3]);
        // "±" is two bytes and one column: pad by hand.
        out += Format("%-8s %-9s %5d %5.1f%% %14s %16s %15s %6.1f %7.2f %6d\n", LevelName(s).c_str(), s.bot.c_str(),
                      s.runs, 100.0 * s.winRate(), moves.c_str(), score.c_str(), stars.c_str(), s.turns.mean(),
                      s.meanCascade(), s.failures);
    }
    // Failures and log notes each get their own pass after the table, so that its rows stay
    // together.
    for (const auto& s : stats)
        for (const auto& note : s.failureNotes)
            out += Format("FAILED %s, bot %s: %s\n", LevelName(s).c_str(), s.bot.c_str(), note.c_str());
    for (const auto& s : stats)
        if (s.runsWithLogErrors > 0)
            out += Format("note: %s, bot %s: %d of %d runs logged errors; the first: %s\n", LevelName(s).c_str(),
                          s.bot.c_str(), s.runsWithLogErrors, s.runs, s.firstLogError.c_str());
    return out;
}

// The header and the row format must list the same 18 columns in the same order; nothing checks
// this. Here win_rate is a fraction with four decimals, while the text table shows a percentage.
std::string CsvReport(const std::vector<LevelStats>& stats) {
    std::string out =
        "level,bot,runs,wins,failures,win_rate,moves_used_mean,moves_used_sd,score_mean,score_sd,"
        "stars_0,stars_1,stars_2,stars_3,turns_mean,cascade_mean,cascade_max,runs_with_log_errors\n";
    for (const auto& s : stats) {
        out += CsvField(LevelName(s)) + "," + CsvField(s.bot) + ",";
        out += Format("%d,%d,%d,%.4f,%.3f,%.3f,%.1f,%.1f,%d,%d,%d,%d,%.3f,%.3f,%d,%d\n", s.runs, s.wins, s.failures,
                      s.winRate(), s.movesUsed.mean(), s.movesUsed.stddev(), s.score.mean(), s.score.stddev(),
                      s.stars[0], s.stars[1], s.stars[2], s.stars[3], s.turns.mean(), s.meanCascade(), s.cascadeMax,
                      s.runsWithLogErrors);
    }
    return out;
}

std::string SvgChart(const std::vector<LevelStats>& stats, const std::string& title) {
    // Levels along x in the order they were played; one series per bot.
    std::vector<std::string> levels, bots;
    // Searching the vectors keeps the order of first appearance. A sorted set of names would put
    // level "10" before level "2".
    for (const auto& s : stats) {
        if (std::find(levels.begin(), levels.end(), LevelName(s)) == levels.end()) levels.push_back(LevelName(s));
        if (std::find(bots.begin(), bots.end(), s.bot) == bots.end()) bots.push_back(s.bot);
    }
    // The margins leave a plot area of 710 by 400. The wide right margin holds the legend, the
    // lower one the tick labels and the axis title.
    const double W = 960, H = 540, left = 80, right = 170, top = 60, bottom = 80;
    const double plotW = W - left - right, plotH = H - top - bottom;
    // Spreads the levels evenly from edge to edge: three levels land at 80, 435 and 790. A single
    // level is centred, which also avoids dividing by zero.
    auto X = [&](size_t k) {
        return levels.size() <= 1 ? left + plotW / 2 : left + plotW * static_cast<double>(k) / (levels.size() - 1);
    };
    // SVG y grows downwards, so the rate is inverted: 1.0 lies at 60, 0.25 at 360 and 0 at 460.
    auto Y = [&](double rate) { return top + plotH * (1.0 - rate); };
    static const char* kColours[] = {"#d62728", "#1f77b4", "#2ca02c", "#9467bd", "#ff7f0e", "#8c564b"};

    std::string svg = Format(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\" viewBox=\"0 0 %.0f %.0f\" "
        "font-family=\"sans-serif\" font-size=\"13\">\n",
        W, H, W, H);
    svg += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
    svg += Format("<text x=\"%.1f\" y=\"30\" font-size=\"18\" text-anchor=\"middle\">%s</text>\n", left + plotW / 2,
                  Xml(title).c_str());
    // Horizontal grid every 10 %, labelled every 20 %.
    for (int p = 0; p <= 100; p += 10) {
        double y = Y(p / 100.0);
        // The lines at 0, 50 and 100 % are darker than the rest.
        svg += Format("<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"%s\" stroke-width=\"1\"/>\n",
                      left, y, left + plotW, y, p % 50 == 0 ? "#bbbbbb" : "#e6e6e6");
        if (p % 20 == 0)
            svg += Format("<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"end\" dominant-baseline=\"middle\">%d%%</text>\n",
                          left - 8, y, p);
    }
    // Level ticks; with many levels only some are labelled so the labels do not collide.
    size_t every = std::max<size_t>(1, (levels.size() + 29) / 30);
    for (size_t k = 0; k < levels.size(); ++k) {
        double x = X(k);
        svg += Format("<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#999999\"/>\n", x, top + plotH, x,
                      top + plotH + 5);
        // The step is the number of levels divided by 30, rounded up, so at most 30 labels appear:
        // 30 levels give a step of 1, 31 give 2, and 100 give 4 with 25 labels.
        if (k % every == 0)
            svg += Format("<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"middle\">%s</text>\n", x, top + plotH + 20,
                          Xml(levels[k]).c_str());
    }
    svg += Format("<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#333333\"/>\n", left, top, left,
                  top + plotH);
    svg += Format("<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#333333\"/>\n", left, top + plotH,
                  left + plotW, top + plotH);
    svg += Format("<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"middle\">level</text>\n", left + plotW / 2, H - 25);
    svg +=
        Format("<text x=\"20\" y=\"%.1f\" text-anchor=\"middle\" transform=\"rotate(-90 20 %.1f)\">win rate</text>\n",
               top + plotH / 2, top + plotH / 2);

    for (size_t b = 0; b < bots.size(); ++b) {
        // Colours repeat after six bots; the seventh gets the first one again.
        const char* colour = kColours[b % (sizeof kColours / sizeof *kColours)];
        // Keyed by position on the x axis, so the line runs from left to right whatever the order
        // of the statistics. A level this bot has no entry for gets no point, and the line joins
        // its neighbours directly. If a level and bot pair occurs twice, the later entry wins. The
        // pointers refer into stats, which outlives the map.
        std::map<size_t, const LevelStats*> byLevel;
        for (const auto& s : stats)
            if (s.bot == bots[b])
                byLevel[static_cast<size_t>(std::find(levels.begin(), levels.end(), LevelName(s)) - levels.begin())] =
                    &s;
        std::string points;
        for (const auto& [k, s] : byLevel) points += Format("%.1f,%.1f ", X(k), Y(s->winRate()));
        if (!points.empty()) points.pop_back();
        svg += Format("<g class=\"series\" data-bot=\"%s\">\n", Xml(bots[b]).c_str());
        svg += Format("<polyline fill=\"none\" stroke=\"%s\" stroke-width=\"2.5\" points=\"%s\"/>\n", colour,
                      points.c_str());
        // Drawn after the line so the dots lie on top of it. The title inside each circle is what
        // viewers show as a tooltip; its run count is finished(), whereas the text table prints
        // runs.
        for (const auto& [k, s] : byLevel)
            svg += Format(
                "<circle cx=\"%.1f\" cy=\"%.1f\" r=\"4\" fill=\"%s\"><title>%s, %s: %.1f%% of %d runs</title>"
                "</circle>\n",
                X(k), Y(s->winRate()), colour, Xml(LevelName(*s)).c_str(), Xml(bots[b]).c_str(), 100.0 * s->winRate(),
                s->finished());
        svg += "</g>\n";
        // Legend rows start at x 810 and are 24 apart: the first bot at y 70, the second at 94.
        double ly = top + 10 + 24.0 * static_cast<double>(b);
        double lx = left + plotW + 20;
        svg += Format("<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"%s\" stroke-width=\"2.5\"/>\n",
                      lx, ly, lx + 24, ly, colour);
        svg += Format("<circle cx=\"%.1f\" cy=\"%.1f\" r=\"4\" fill=\"%s\"/>\n", lx + 12, ly, colour);
        svg += Format("<text x=\"%.1f\" y=\"%.1f\" dominant-baseline=\"middle\">%s</text>\n", lx + 32, ly,
                      Xml(bots[b]).c_str());
    }
    svg += "</svg>\n";
    return svg;
}

bool WriteTextFile(const std::string& path, const std::string& text, std::string& error) {
    // Binary mode keeps line breaks as they are in the text; an existing file is replaced.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = Format("can not write \"%s\": %s", path.c_str(), std::strerror(errno));
        return false;
    }
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // Buffered data may reach the disk only on closing, so a full disk can show up here first.
    // fclose stands first in the condition so that the file is closed even after a short write.
    ok = (std::fclose(f) == 0) && ok;
    if (!ok) error = Format("can not write \"%s\": %s", path.c_str(), std::strerror(errno));
    return ok;
}

}  // namespace pondara::sim
