/*
 * Converts between in-memory values and the compact texts that hold owned items and saved
 * positions. Owned items are tokens joined by '|', each carrying its number in its digits;
 * positions are NAME:X!Y!Z entries joined by the same '|'. The split and join helpers serve both
 * formats, and names must be free of the separators for entries to be found again. ParseFloat and
 * FormatFloat keep the number text independent of the C locale.
 */
#include "aquarium/constant_data.h"

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace pondara {

// Joins all the digits and skips everything else: "Koi12" gives 12, and so does "a1b2". Text with
// no digit, or a number above INT32_MAX, gives -1. Testing after every digit also keeps the 64-bit
// value from overflowing on long input.
int32_t ConstantData::GetNumberFromString(std::string_view text) {
    int64_t value = 0;
    bool any = false;
    for (char c : text) {
        if (c < '0' || c > '9') continue;
        any = true;
        value = value * 10 + (c - '0');
        // A hand-edited or corrupted token must not wrap into some other item's number.
        if (value > INT32_MAX) return -1;
    }
    return any ? static_cast<int32_t>(value) : -1;
}

// N separators give N + 1 pieces, empty ones included: "a||b" gives "a", "" and "b". There is
// always at least one piece, which FindSavedPosition relies on when it reads parts[0].
std::vector<std::string> SplitText(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (true) {
        size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            pieces.emplace_back(text.substr(start));
            return pieces;
        }
        pieces.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
}

std::string JoinText(const std::vector<std::string>& pieces, char separator) {
    std::string out;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i) out += separator;
        out += pieces[i];
    }
    return out;
}

std::vector<int32_t> OwnedItemNumbers(std::string_view value) {
    std::vector<int32_t> numbers;
    // SplitText would turn an empty text into one empty piece, which would then count as an item
    // numbered -1.
    if (value.empty()) return numbers;
    for (const std::string& token : SplitText(value, '|')) numbers.push_back(ConstantData::GetNumberFromString(token));
    return numbers;
}

// Appends without looking for a duplicate; OwnsItem is the test for that.
std::string AppendOwnedItem(std::string_view value, std::string_view prefix, int index) {
    std::string token = std::string(prefix) + std::to_string(index);
    if (value.empty()) return token;
    return std::string(value) + "|" + token;
}

// Compares numbers only, ignoring the prefix. Unreadable tokens count as -1, so index should not
// be negative.
bool OwnsItem(std::string_view value, int index) {
    for (int32_t n : OwnedItemNumbers(value))
        if (n == index) return true;
    return false;
}

// Compares the whole name before ':', so "Oc1" does not match "Oc10:1!2!3". An entry without a
// colon is compared in full.
int CheckContainerFromList(std::string_view name, const std::vector<std::string>& entries) {
    for (size_t i = 0; i < entries.size(); ++i) {
        std::string_view entry = entries[i];
        if (entry.substr(0, entry.find(':')) == name) return static_cast<int>(i);
    }
    return -1;
}

std::string MakePositionEntry(std::string_view name, Vec3 position) {
    return std::string(name) + ":" + FormatFloat(position.x) + "!" + FormatFloat(position.y) + "!" +
           FormatFloat(position.z);
}

// Returns the text with this item's entry replaced in place, or added at the end if it has none.
// Storing B:0!0!0 into "A:1!2!3|B:4!5!6" gives "A:1!2!3|B:0!0!0". The entry has to start with the
// same name, or later lookups will miss it.
std::string StorePositionEntry(std::string_view value, std::string_view name, std::string_view entry) {
    if (value.empty()) return std::string(entry);
    if (value.find('|') != std::string_view::npos) {
        std::vector<std::string> entries = SplitText(value, '|');
        int at = CheckContainerFromList(name, entries);
        if (at < 0) return std::string(value) + "|" + std::string(entry);
        entries[at] = std::string(entry);
        return JoinText(entries, '|');
    }
    if (value.substr(0, value.find(':')) == name) return std::string(entry);
    return std::string(value) + "|" + std::string(entry);
}

// Tells two empty results apart: an item with no entry leaves problem untouched, while an entry
// that is there but malformed fills it in. problem may be null.
std::optional<Vec3> FindSavedPosition(std::string_view value, std::string_view name, std::string* problem) {
    if (value.empty()) return std::nullopt;
    std::string entry;
    if (value.find('|') != std::string_view::npos) {
        std::vector<std::string> entries = SplitText(value, '|');
        int at = CheckContainerFromList(name, entries);
        if (at < 0) return std::nullopt;
        entry = entries[at];
    } else {
        entry = std::string(value);
    }
    std::vector<std::string> parts = SplitText(entry, ':');
    if (parts[0] != name) return std::nullopt;
    auto fail = [&](const char* why) -> std::optional<Vec3> {
        if (problem) *problem = "unreadable saved position \"" + entry + "\": " + why;
        return std::nullopt;
    };
    if (parts.size() != 2) return fail("expected NAME:X!Y!Z");
    std::vector<std::string> numbers = SplitText(parts[1], '!');
    if (numbers.size() != 3) return fail("expected three numbers");
    auto x = ParseFloat(numbers[0]), y = ParseFloat(numbers[1]), z = ParseFloat(numbers[2]);
    if (!x || !y || !z) return fail("not a number");
    return Vec3{*x, *y, *z};
}

namespace {
// The decimal mark the C library uses right now (some locales have a multi-byte one).
std::string LocaleDecimalPoint() {
    const std::lconv* conv = std::localeconv();
    return conv && conv->decimal_point && *conv->decimal_point ? conv->decimal_point : ".";
}
}  // namespace

// Takes a point or a comma as the decimal mark, so "1,5" is 1.5 and "1,000" is 1, not a thousand.
// The text is rebuilt in normal as it is checked.
std::optional<float> ParseFloat(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // Checked here rather than left to strtof, which would also take hex, "inf", "nan" and
    // whatever the current locale allows.
    std::string normal;
    size_t i = 0;
    auto digits = [&] {
        size_t from = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') normal += text[i++];
        return i - from;
    };
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) normal += text[i++];
    size_t mantissaDigits = digits();
    if (i < text.size() && (text[i] == '.' || text[i] == ',')) {
        ++i;
        // strtof expects the current locale's mark, so whichever one was typed is swapped for it.
        normal += LocaleDecimalPoint();
        mantissaDigits += digits();
    }
    // Digits on one side of the mark are enough: ".5" and "5." pass, "." does not.
    if (mantissaDigits == 0) return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        normal += text[i++];
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) normal += text[i++];
        if (digits() == 0) return std::nullopt;
    }
    if (i != text.size()) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    float value = std::strtof(normal.c_str(), &end);
    // A well-formed number too large for a float, such as "1e50", comes back infinite and is
    // refused here.
    if (end != normal.c_str() + normal.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Gives the shortest text that ParseFloat reads back as exactly the same float: 0.1f becomes
// "0.1", not "0.100000001". Nine significant digits are enough for any finite float. Minus zero
// compares equal to zero, so its sign is looked up separately.
std::string FormatFloat(float value) {
    if (value == 0.f) return std::signbit(value) ? "-0" : "0";
    std::string mark = LocaleDecimalPoint();
    char buffer[64];
    std::string best;
    // The first precision that reads back can still be longer than a later one ("1e+02" against
    // "100"), so every precision is tried and the shortest exact text kept.
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*g", precision, static_cast<double>(value));
        std::string text = buffer;
        // snprintf writes the locale's mark; putting a point there keeps the text the same in
        // every locale.
        if (mark != ".") {
            size_t at = text.find(mark);
            if (at != std::string::npos) text.replace(at, mark.size(), ".");
        }
        auto back = ParseFloat(text);
        if (back && *back == value && (best.empty() || text.size() < best.size())) best = text;
        if (precision == 9 && best.empty()) best = text;  // NaN and infinities only
    }
    return best;
}

}  // namespace pondara
