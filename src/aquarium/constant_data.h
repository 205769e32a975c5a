#pragma once
// The aquarium's storage keys and the small texts stored under them: owned-item lists
// ("fish1|fish3|fish2") and dragged positions ("Rong3:1.25!-2.5!0|Oc1:0!1!0").
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace pondara {

class ConstantData {
public:
    static inline const std::string SAVEBUYFISH_HOCA = "SAVEBUYFISH_HOCA";
    static inline const std::string SAVEBUYRONG_HOCA = "SAVEBUYRONG_HOCA";
    static inline const std::string SAVEBUYOC_HOCA = "SAVEBUYOC_HOCA";
    static inline const std::string SAVEPOSITION_HOCA = "SAVEPOSITION_HOCA";

    // Every decimal digit of the text, in order, read as one number: "fish12" → 12, "a1b2" → 12.
    // −1 when there is no digit, or when the digits do not fit in 32 bits.
    static int32_t GetNumberFromString(std::string_view text);
};

// Splits on one character, keeping empty pieces ("a||b" → "a", "", "b").
std::vector<std::string> SplitText(std::string_view text, char separator);
std::string JoinText(const std::vector<std::string>& pieces, char separator);

// ---- owned-item lists

// Item numbers of an owned-item list, in purchase order (−1 for a token without digits).
std::vector<int32_t> OwnedItemNumbers(std::string_view value);
// The list after buying item `index`: "rong1" + rong4 → "rong1|rong4".
std::string AppendOwnedItem(std::string_view value, std::string_view prefix, int index);
// Whether the list already holds item `index` (by the token's digits).
bool OwnsItem(std::string_view value, int index);

// ---- saved positions

// Index of the first entry whose part before the first ':' is `name`, or −1.
int CheckContainerFromList(std::string_view name, const std::vector<std::string>& entries);
// "Rong3:1.25!-2.5!0".
std::string MakePositionEntry(std::string_view name, Vec3 position);
// The stored value after dropping an item: the entry replaces that item's earlier entry in place,
// or is appended.
std::string StorePositionEntry(std::string_view value, std::string_view name, std::string_view entry);
// Where the item was last dropped; nothing when it has no entry, or when the entry is unreadable
// (`problem` then says why).
std::optional<Vec3> FindSavedPosition(std::string_view value, std::string_view name, std::string* problem = nullptr);

// ---- numbers that read back the same on every device

// Always a dot, the shortest general form that reads back to exactly `value`: 1.25, -2.5, 0,
// 0.1, 1e-07, 3.4028235e+38.
std::string FormatFloat(float value);
// Reads what FormatFloat writes; a comma is also taken as the decimal mark, so positions written
// by older builds under a comma-decimal language still load. Finite numbers only.
std::optional<float> ParseFloat(std::string_view text);

}  // namespace pondara
