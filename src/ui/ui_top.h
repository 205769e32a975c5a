#pragma once
// The level's heads-up display lives here: UITop (level caption, counting score, moves left, the
// three-band progress bar with its star marks, and the cake that grows a stage with each star)
// and BuildLevelHud, which builds the whole HUD tree (top bar and target slots) for the Play
// scene. The board tells these components what happened; it keeps the authoritative counters.
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "board/board_hud.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/routine.h"

namespace pondara {

class Text;
class Image;

class UITop : public Component, public BoardHud {
public:
    Ref<Text> levelText;
    Ref<Text> scoreText;
    Ref<Text> movesText;
    Ref<Image> progess;  // the bar's fill, 0..1
    Ref<Image> cake;
    float progress = 0;
    float progress1 = 0.33f, progress2 = 0.66f, progress3 = 1.0f;
    int32_t star1 = 0, star2 = 0, star3 = 0;
    bool greeting1 = false, greeting2 = false, greeting3 = false;
    float duration = 0.5f;
    int32_t start = 0;
    int32_t moves = 0;
    Ref<GameObject> _star_01_On, _star_02_On, _star_03_On;

    // The level's cake number, kept for the later stages.
    int32_t cakeNumber = 1;

    void Start() override;

    void UpdateScoreAmount(int score) override;
    // Counts the score label up to `target` over `duration`.
    void StartUpdateScore(int target);
    void DecreaseMoves(bool effect) override;
    void UpdateProgressBar(int score) override;
    std::optional<Vec3> MovesCounterPosition() const override;
    // Fills the bar from where it stands to `target` over `duration`.
    void StartUpdateProgress(float target);
    void Set2Moves();
    void Set5Moves();

    // Shows `moves` on the moves label.
    void ShowMoves();
    // The ring effect at the moves label.
    void PlayMovesRing();
    // Sets the cake picture to stage 1..4 of the level's cake.
    void SetCakeStage(int stage);
    static std::string CakePicturePath(int32_t cakeNumber, int stage);

private:
    // Count tweens that have not stepped yet. Asks made in the frame that opened the newest one,
    // before it stepped, move its goal instead of starting a count of their own: their counts
    // would all have stepped together and the newest would have been drawn over the others. The
    // board asks as its pieces' tweens end, inside the tween pass, and a count opened there
    // first steps in the next frame's pass, as does one asked for between frames. Only an ask
    // from inside a frame before its tween pass, followed by one during that pass, would be
    // joined wrongly; nothing in the game asks so.
    template <typename Goal>
    struct Count {
        struct Slot {
            uint64_t seq = 0;
            Goal goal{};
            bool open = false;  // not stepped yet
        };
        Slot newest;
        Slot previous;  // opened in an earlier frame, in case it has not stepped yet either
        uint64_t uid = 0;
        uint64_t lastSeq = 0;
        int64_t frame = -1;  // when the newest was opened
        float length = 0;    // its duration: a count of another length would not step with it
        // Whether an ask now, for a count of that duration, can move the newest count's goal.
        bool Joinable(float duration) const;
        // Opens the next count; returns its number.
        uint64_t Open(const Goal& goal, float duration);
        // At a count's step: one not stepped yet takes its final goal into `goal`.
        void Settle(uint64_t seq, Goal& goal);
    };
    struct FillGoal {
        float from = 0, to = 0;
    };

    void LightStar(int index);

    Count<int32_t> scoreCount_;
    Count<FillGoal> progressCount_;
};

// Builds the level HUD (top bar with moves, score, progress bar and stars, the cake, and the
// target slots) under `canvas`, a root canvas of the 720 x 1280 reference size. The Play scene
// builder calls it and wires the returned object's UITop / UITarget into the Board.
GameObject* BuildLevelHud(Transform* canvas);

// What the HUD of the open scene shows (the "hud" section of --dump-state); null without one.
nlohmann::json DumpLevelHud();

}  // namespace pondara
