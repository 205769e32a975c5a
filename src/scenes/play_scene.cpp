// The level scene: the camera fitted to the level's board, the background chosen by level, the
// board centred under the heads-up display, the praise banner and the level's popups.
#include <algorithm>
#include <string>

#include "board/board.h"
#include "level/draw_layers.h"
#include "level/level_loader.h"
#include "platform/camera.h"
#include "platform/graphics.h"
#include "platform/object.h"
#include "platform/sprite_renderer.h"
#include "platform/templates.h"
#include "platform/widgets/image.h"
#include "platform/widgets/layout.h"
#include "scenes/scene_parts.h"
#include "scenes/scenes.h"
#include "scenes/singletons.h"
#include "ui/booster_bar.h"
#include "ui/help.h"
#include "ui/hud_layout.h"
#include "ui/popup.h"
#include "ui/praise_banner.h"
#include "ui/ui_target.h"
#include "ui/ui_top.h"

namespace pondara {

namespace {
constexpr float kReferenceAspect = 720.f / 1280.f;

// Half the visible height that keeps the whole board, the top bar above it and the booster bar
// below it on a portrait screen.
float FitOrthographicSize(int rows, int columns) {
    float pitch = Board::NodeSize();
    float widthFit = (columns * pitch + 0.9f) / (2 * kReferenceAspect);
    float halfGrid = rows * pitch * 0.5f;
    float topFit = halfGrid - 1.f + 0.6f + 4.4f;  // the grid's centre sits one unit below the origin
    float bottomFit = halfGrid + 1.f + 0.6f + 2.0f;
    return std::max({8.53f, widthFit, topFit, bottomFit});
}

// Keeps the whole board in view on screens narrower than the reference (tall phones, a window
// dragged thin): the camera sees more height instead of cutting the board's sides. On a wide
// screen the HUD stands in columns beside the board, so the board takes the whole height.
class BoardCameraFit : public Component {
public:
    float referenceSize = 8.53f;  // the size that fits at the reference aspect
    Vec2 boardSize;               // world units, with a margin
    float boardCenterY = -1;

    void LateUpdate() override { Fit(); }
    void Fit() {
        auto* camera = GetComponent<Camera>();
        Vec2 screen = Graphics::ScreenSize();
        if (!camera || screen.x <= 0 || screen.y <= 0) return;
        Vec3 at = transform().localPosition;
        if (HudLayout::IsWide(HudLayout::CanvasSizeFor(screen))) {
            HudLayout::BoardView view = HudLayout::WideBoardView(screen, boardSize, boardCenterY);
            camera->orthographicSize = view.orthographicSize;
            transform().localPosition = {at.x, view.centerY, at.z};
            return;
        }
        float aspect = screen.x / screen.y;
        camera->orthographicSize = std::max(referenceSize, boardSize.x / (2 * aspect));
        transform().localPosition = {at.x, 0, at.z};
    }
};

// An opener for a popup whose template exists; popups without one yet open as stand-ins.
BoardPopup MakePopup(GameObject* holder, const std::string& name) {
    BoardPopup popup;
    popup.name = name;
    std::string path = "Prefabs/UI/" + name;
    if (Templates::Exists(path)) {
        auto* opener = holder->AddComponent<PopupOpener>();
        opener->popupPrefab = Templates::Load(path);
        popup.opener = opener;
    }
    return popup;
}
}  // namespace

void BuildPlayScene() {
    AddGameSingletons();
    LevelLoader* loader = LevelLoader::instance;
    if (loader && loader->level == 0) {
        // No level chosen: the first one plays. A failure is logged and leaves an empty grid.
        [[maybe_unused]] bool loaded = loader->LoadLevel(true);
    }
    int rows = loader ? loader->row : 9;
    int columns = loader ? loader->column : 9;

    Camera* camera = CreateMainCamera(FitOrthographicSize(rows, columns));
    GameObject* cameraObject = camera->gameObject();
    auto* fit = cameraObject->AddComponent<BoardCameraFit>();
    fit->referenceSize = camera->orthographicSize;
    fit->boardSize = {columns * Board::NodeSize() + 0.9f, rows * Board::NodeSize() + 0.9f};
    float height = camera->orthographicSize * 2;
    fit->Fit();

    // Nine backgrounds, one shown per band of ten levels; taller than any phone so no edge shows,
    // and carried on sideways on wide screens.
    std::array<Ref<GameObject>, 9> backgrounds{};
    for (int k = 0; k < 9; ++k) {
        GameObject* bg =
            WorldPicture("Background " + std::to_string(k + 1), "Art/Backgrounds/bg_" + std::to_string(k + 1),
                         {height * 0.75f, height * 1.25f}, Layers::Background, 0);
        bg->AddComponent<ViewBackdrop>();
        bg->SetActive(false);
        backgrounds[static_cast<size_t>(k)] = bg;
    }

    GameObject* canvasObject = Ui::CreateCanvas("Canvas", Layers::UI);
    GameObject* hud = BuildLevelHud(&canvasObject->transform());

    GameObject* popups = GameObject::Create("Popups");

    // The board wakes once its scene values are in place.
    GameObject* boardObject = GameObject::Create("Board");
    boardObject->SetActive(false);
    auto* board = boardObject->AddComponent<Board>();
    board->_backGround = backgrounds;
    if (hud) {
        board->UITop = hud->GetComponentInChildren<UITop>(true);
        UITarget* slots = hud->GetComponentInChildren<UITarget>(true);
        board->UITarget = slots;
        // Flying icons land on the slots' icons.
        if (slots) {
            Ref<GameObject>* ends[4] = {&board->target1, &board->target2, &board->target3, &board->target4};
            for (int k = 1; k <= 4; ++k)
                if (Image* icon = slots->Icon(k)) *ends[k - 1] = icon->gameObject();
        }
    }
    board->targetPopup = MakePopup(popups, "TargetPopup");
    board->completedPopup = MakePopup(popups, "CompletedPopup");
    board->winPopup = MakePopup(popups, "WinPopup");
    board->losePopup = MakePopup(popups, "LosePopup");
    board->noMatchesPopup = MakePopup(popups, "NoMatchesdPopup");
    board->plus5MovesPopup = MakePopup(popups, "Plus5MovesPopup");

    // The praise banner over the board, and the glow behind it during the bonus auto-play.
    float bannerY = 1.f + rows * Board::NodeSize() * 0.25f;
    // The four words differ in length; the banner keeps each one's proportions and pops in.
    board->ResultText = BuildPraiseBanner({0, bannerY - 1.f, -1}, 1.8f);
    board->listSprite = PraiseBanner::LoadSprites();
    GameObject* winEffect =
        WorldPicture("WinEffect", "Art/Effects/glow", {height * 0.6f, height * 0.6f}, Layers::Default, 0);
    winEffect->transform().localPosition = {0, -1, 0};
    winEffect->SetActive(false);
    board->_winEffect = winEffect;

    // Below the board: the pause button and the booster bar; over everything, the tutorial.
    GameObject* boosterBar = BuildBoosterBar(&canvasObject->transform(), board);
    if (auto* layout = hud ? hud->GetComponent<HudLayout>() : nullptr) layout->boosterBar = boosterBar->ref();
    GameObject::Create("Tutorial Controller")->AddComponent<Help>();

    // The loading cover the popups' scene changes show while the next scene loads.
    CreateLoadingCover({height * 0.75f, height * 1.33f});

    boardObject->SetActive(true);
}

}  // namespace pondara
