/*
 * Works out which gift day is open from two stored day numbers and the time of the last taking. A
 * day is open when the index is one above the last taken day; MarkTaken makes the two equal, and
 * an advance after 24 hours puts the index ahead again.
 */
#include "ui/daily_gift_clock.h"

#include "platform/log.h"
#include "platform/player_prefs.h"
#include "platform/wall_clock.h"

namespace pondara::DailyGift {

int Reward(int day) {
    static const int rewards[4] = {10, 20, 50, 100};
    return day >= 1 && day <= 4 ? rewards[day - 1] : 0;
}

int AvailableDay() {
    int d = PlayerPrefs::GetInt(kIndexDayKey, 1);
    // An empty store reads index 1 and taken 0, so day 1 is open; after day 4 the index can reach
    // 5, which still gives 5.
    return d == PlayerPrefs::GetInt(kTakenDayKey, 0) + 1 && d >= 1 && d <= 4 ? d : 5;
}

std::optional<double> HoursSinceTaken() {
    std::string stored = PlayerPrefs::GetString(kDateKey, "");
    if (stored.empty()) return std::nullopt;
    std::optional<LocalDateTime> taken = LocalDateTime::Parse24(stored);
    if (!taken) {
        Debug::LogError("Daily gift: the stored date \"" + stored + "\" can not be read; the gift waits");
        return std::nullopt;
    }
    double hours = static_cast<double>(WallClock::Now().SecondsSinceEpoch() - taken->SecondsSinceEpoch()) / 3600.0;
    if (hours < 0) {
        Debug::LogError("Daily gift: the stored date \"" + stored + "\" lies in the future; the gift waits");
        return std::nullopt;
    }
    return hours;
}

bool AdvanceAtSceneStart() {
    int i = PlayerPrefs::GetInt(kIndexDayKey, 1), c = PlayerPrefs::GetInt(kTakenDayKey, 0);
    if (PlayerPrefs::GetString(kDateKey, "").empty() || i < 1 || i > 7) return false;
    std::optional<double> hours = HoursSinceTaken();
    // Once a day is open i is c + 1, so a second call can not skip past it.
    if (!hours || i != c || *hours < 24) return false;
    PlayerPrefs::SetInt(kIndexDayKey, i + 1);
    return true;
}

bool AdvanceForNotice() {
    int i = PlayerPrefs::GetInt(kIndexDayKey, 1), c = PlayerPrefs::GetInt(kTakenDayKey, 0);
    if (i < 1 || i > 4 || PlayerPrefs::GetString(kDateKey, "").empty()) return false;
    std::optional<double> hours = HoursSinceTaken();
    if (!hours || *hours < 24) return false;
    // Counted from c, so a repeated call writes the same day again.
    PlayerPrefs::SetInt(kIndexDayKey, c + 1);
    return true;
}

void MarkTaken(int day) {
    PlayerPrefs::SetInt(kTakenDayKey, day);
    PlayerPrefs::SetInt(kIndexDayKey, day);
    PlayerPrefs::SetString(kDateKey, WallClock::Now().Format24());
}

}  // namespace pondara::DailyGift
