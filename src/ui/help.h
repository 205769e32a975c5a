#pragma once
// The in-level tutorials: which picture each tutorial level shows at each step, with its arrow,
// its dark mask over the board (leaving open exactly the cells of the swap it teaches) and its
// next and skip buttons, and when the tutorial ends. The map scene's instance shows the pictures
// over the level start popup of levels 10, 20 and 23.
#include <string>

#include "board/board_links.h"
#include "platform/object.h"

namespace pondara {

class Help : public Component {
public:
    static inline Help* instance = nullptr;

    int32_t step = 0;
    Ref<GameObject> current;
    bool help = false;
    bool onMap = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void Show();
    void Hide();
    void HideOnSwapBack();
    void SelfDisactive();
    void ShowOnMap();
    // A booster button pressed on its tutorial level: the first picture goes, the second comes.
    void ShowBoosterStep();
    // Creates a picture as a child of this object, named "Level L Step S" (or "Level L Begin Step
    // S"); shows it and makes it `current`. Null, with the tutorial ended, when it does not load.
    GameObject* CreatePicture(const std::string& templatePath, const std::string& name);

    // Whether `level` has an in-level tutorial.
    static bool IsTutorialLevel(int level);
    // The picture Show() puts up at this level and step ("" when none).
    static std::string StepPicture(int level, int step);

private:
    class Link : public TutorialLink {
    public:
        explicit Link(Help& h) : owner(h) {}
        bool help() const override { return owner.help; }
        int step() const override { return owner.step; }
        void Show() override { owner.Show(); }
        void Hide() override { owner.Hide(); }
        void HideOnSwapBack() override {
            if (owner.gameObject()->activeInHierarchy()) owner.HideOnSwapBack();
        }
        Help& owner;
    };
    Link link_{*this};
    bool duplicate_ = false;
};

// The buttons of one tutorial picture. Its next and skip buttons and its mask take presses
// before the board does (they sit on the interface canvas), so a press there never moves a piece.
class HelpPopup : public Component {
public:
    Ref<GameObject> arrow;

    void Start() override;
    void OnDestroy() override;
    void OnDisable() override;

    void NextButtonDown();
    void NextButtonUp();
    void SkipButtonDown();
    void SkipButtonUp();
    void MaskDown();
    void MaskUp();

    // Where the arrow points (world), set by the tutorial before the picture starts.
    void PointAt(Vec3 world);
    // Dark cells over the board except the cells `open` (order numbers).
    void MaskBoard(const std::vector<int>& open);

private:
    void AddHitArea(const std::string& name, Vec3 world, Vec2 worldSize, void (HelpPopup::*down)(),
                    void (HelpPopup::*up)());
    void RemoveHitAreas();
    std::vector<Ref<GameObject>> hitAreas_;
    std::vector<int> open_;
    bool masked_ = false;
};

void RegisterHelp();

}  // namespace pondara
