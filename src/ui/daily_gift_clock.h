#pragma once
// The four-day gift's clock rules, kept in the key-value store ("IndexDayGift",
// "CheckDaNhanGiftDay", "DateDaily"). The map's gift popup and the settings panel's notice both
// move the day on with them.
#include <optional>
#include <string>

namespace pondara::DailyGift {

inline const std::string kIndexDayKey = "IndexDayGift";
inline const std::string kTakenDayKey = "CheckDaNhanGiftDay";
inline const std::string kDateKey = "DateDaily";

// Coins of day 1 to 4 (10, 20, 50, 100); 0 for any other day.
int Reward(int day);
// The day that can be taken now, or 5 when none can.
int AvailableDay();
// Hours from the time stored under "DateDaily" to now. Nothing when it is empty, and (with one
// log line) when it can not be read or lies in the future: the advance rules then do nothing.
std::optional<double> HoursSinceTaken();
// The advance when the map opens: a day taken 24 hours ago or more lets the next one come.
// True when it moved the day.
bool AdvanceAtSceneStart();
// The settings panel's variant (days 1 to 4 only, next day = last taken + 1).
bool AdvanceForNotice();
// Records day `day` as taken now (after the caller credited its coins).
void MarkTaken(int day);

}  // namespace pondara::DailyGift
