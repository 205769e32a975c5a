/*
 * Runs the tutorial pictures, both in a level and over the map's start popup. Show turns level and
 * step into a template path, CreatePicture instantiates it under the Help object, and Decorate
 * adds the mask and arrow before HelpPopup::Start lays press areas over the buttons. The shared
 * step is 0 before the first picture and then the number of the picture that is up, so it is
 * raised only after a picture was created. Presses on those areas set the swallowed-touch flag in
 * Configure and releases clear it. SelfDisactive ends a tutorial and clears the flag as well.
 */
#include "ui/help.h"

#include <algorithm>
#include <functional>

#include "board/board.h"
#include "board/tutorial_swap_cells.h"
#include "level/configure.h"
#include "level/draw_layers.h"
#include "level/game_data.h"
#include "level/level_loader.h"
#include "platform/camera.h"
#include "platform/engine_context.h"
#include "platform/event_system.h"
#include "platform/log.h"
#include "platform/sprite_renderer.h"
#include "platform/templates.h"
#include "platform/tween.h"
#include "platform/widgets/image.h"
#include "platform/widgets/layout.h"
#include "platform/widgets/rect_transform.h"
#include "ui/booster_bar.h"
#include "ui/hud_layout.h"

namespace pondara {

namespace {

// Without a loader the level is 0, which is in none of the tutorial lists, so no picture is
// chosen.
int Level() { return LevelLoader::instance ? LevelLoader::instance->level : 0; }

bool OneOf(int level, std::initializer_list<int> levels) {
    return std::find(levels.begin(), levels.end(), level) != levels.end();
}

void SwallowTouch(bool swallowed) {
    if (Configure* c = Configure::instance) c->touchIsSwallowed = swallowed;
}

// The booster each booster-tutorial level teaches.
BOOSTER_TYPE TaughtBooster(int level) {
    // NONE tells Decorate that the level has no booster to point at.
    switch (level) {
        case 7: return BOOSTER_TYPE::SINGLE_BREAKER;
        case 12: return BOOSTER_TYPE::ROW_BREAKER;
        case 15: return BOOSTER_TYPE::COLUMN_BREAKER;
        case 18: return BOOSTER_TYPE::RAINBOW_BREAKER;
        case 25: return BOOSTER_TYPE::OVEN_BREAKER;
        default: return BOOSTER_TYPE::NONE;
    }
}

GameObject* BoosterButton(BOOSTER_TYPE type) {
    Booster* bar = Booster::instance;
    if (!bar) return nullptr;
    switch (type) {
        case BOOSTER_TYPE::SINGLE_BREAKER: return bar->singleBooster.get();
        case BOOSTER_TYPE::ROW_BREAKER: return bar->rowBooster.get();
        case BOOSTER_TYPE::COLUMN_BREAKER: return bar->columnBooster.get();
        case BOOSTER_TYPE::RAINBOW_BREAKER: return bar->rainbowBooster.get();
        case BOOSTER_TYPE::OVEN_BREAKER: return bar->ovenBooster.get();
        default: return nullptr;
    }
}

// A press area on the interface canvas that forwards its press and release.
class TutorialHitArea : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    std::function<void()> down, up;
    void OnPointerDown(PointerEventData&) override {
        if (down) down();
    }
    void OnPointerUp(PointerEventData&) override {
        if (up) up();
    }
};

}  // namespace

// ---------------------------------------------------------------- Help

bool Help::IsTutorialLevel(int level) {
    return OneOf(level, {1, 2, 3, 4, 5, 6, 7, 9, 12, 13, 15, 16, 18, 25, 31, 61, 76});
}

std::string Help::StepPicture(int level, int step) {
    int last = -1;  // the highest step Show() serves at this level
    switch (level) {
        // Step 1 yields no path here because the second picture of level 1 is put up by the next
        // button, not by Show.
        case 1: return step == 0 ? Configure::Level1Step1() : step == 2 ? Configure::Level1Step3() : "";
        case 2: last = 2; break;
        case 3: last = 4; break;
        case 4: last = 2; break;
        case 5: last = 1; break;
        default:
            // These levels get only their first picture from Show; a second one comes from
            // ShowBoosterStep, or from the next button on level 13.
            if (OneOf(level, {6, 7, 9, 12, 13, 15, 16, 18, 25, 31, 61, 76}) && step == 0)
                return "Prefabs/PlayScene/Help/Level" + std::to_string(level) + "Step1";
            return "";
    }
    // At level 3 last is 4, so step 4 gives "Level3Step5" and step 5 gives nothing.
    if (step < 0 || step > last) return "";
    return "Prefabs/PlayScene/Help/Level" + std::to_string(level) + "Step" + std::to_string(step + 1);
}

void Help::Awake() {
    if (instance && instance != this) {
        // Marks this copy so that its OnDestroy leaves the touch flag alone, which may be in use
        // by the instance that stays.
        duplicate_ = true;
        Object::Destroy(gameObject());
        return;
    }
    instance = this;
    TutorialLink::current = &link_;
}

void Help::OnDestroy() {
    if (duplicate_) return;
    if (instance == this) instance = nullptr;
    if (TutorialLink::current == &link_) TutorialLink::current = nullptr;
    // If the object goes while a button is held, the release may never arrive to clear the flag.
    SwallowTouch(false);
}

void Help::Start() {
    // The map's instance stays active whatever the level is, waiting for ShowOnMap.
    if (onMap) return;
    help = IsTutorialLevel(Level());
    // The board has not begun yet and starts its own idle hint: this one simply goes.
    if (!help) gameObject()->SetActive(false);
}

void Help::SelfDisactive() {
    if (Board* b = Board::Find()) b->Hint();
    // With help cleared, later calls of Hide, HideOnSwapBack and ShowBoosterStep return at once.
    help = false;
    SwallowTouch(false);
    gameObject()->SetActive(false);
}

namespace {

// On a wide screen there is no room above the board: the words and their buttons move beside it,
// smaller if they must. The hand and arrows that point at cells stay where they are.
void FitWordsInto(GameObject* picture, const Rect& area) {
    std::vector<Transform*> words;
    // The bounds start inside out, so the first word sets all four; if none has a size, the check
    // after the loop leaves the picture as it is.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const char* name : {"Panel", "NextButton", "SkipButton"}) {
        Transform* t = picture->transform().Find(name);
        auto* r = t ? t->gameObject()->GetComponent<SpriteRenderer>() : nullptr;
        if (!r) continue;
        words.push_back(t);
        Vec3 at = t->position();
        Vec2 half = r->boundsSize() * 0.5f;
        x0 = std::min(x0, at.x - half.x), x1 = std::max(x1, at.x + half.x);
        y0 = std::min(y0, at.y - half.y), y1 = std::max(y1, at.y + half.y);
    }
    if (words.empty() || x1 <= x0 || y1 <= y0) return;
    // One factor for both directions keeps the proportions, and the 1 stops words from growing.
    // Words 6 wide and 3 high in an area 3 by 4 give min(1, 0.5, 1.33) = 0.5.
    float scale = std::min({1.f, area.w / (x1 - x0), area.h / (y1 - y0)});
    Vec3 from{(x0 + x1) * 0.5f, (y0 + y1) * 0.5f, 0};
    // At the top of the room, just under what it stands beneath.
    Vec3 to{area.x + area.w * 0.5f, area.y + area.h - (y1 - y0) * scale * 0.5f, 0};
    for (Transform* t : words) {
        Vec3 at = t->position();
        // Offsets from the common centre shrink by the same factor as the words, so at 0.5 a
        // button 2 units right of the centre ends 1 unit right of the new one.
        t->SetPosition({to.x + (at.x - from.x) * scale, to.y + (at.y - from.y) * scale, at.z});
        t->localScale = t->localScale * scale;
    }
}

}  // namespace

GameObject* Help::CreatePicture(const std::string& templatePath, const std::string& name) {
    // A missing template and a failed instantiation both end as a null picture, so one branch
    // handles them.
    const Prefab* prefab = Templates::Exists(templatePath) ? Templates::Load(templatePath) : nullptr;
    GameObject* picture = prefab ? Templates::Instantiate(prefab, &transform()) : nullptr;
    if (!picture) {
        Debug::LogError("Tutorial picture " + templatePath + " could not be loaded; the tutorial ends");
        // Callers return on null without touching step, so the 0 set here stands.
        step = 0;
        SelfDisactive();
        return nullptr;
    }
    picture->name = name;
    // The scale has to be settled before FitWordsInto, which measures the words in world units.
    picture->transform().localScale = {1, 1, 1};
    if (auto* layout = GameObject::FindObjectOfType<HudLayout>(); layout && layout->wide())
        if (auto area = layout->FreeSideArea()) FitWordsInto(picture, *area);
    picture->SetActive(true);
    if (!picture->GetComponent<HelpPopup>()) picture->AddComponent<HelpPopup>();
    // The picture before this one is not hidden here: ShowBoosterStep hides it beforehand, and
    // NextButtonUp does so afterwards.
    current = picture;
    return picture;
}

namespace {

std::string StepName(int level, int step) { return "Level " + std::to_string(level) + " Step " + std::to_string(step); }

// The arrow and the mask of an in-level picture: over the taught swap, or at the booster.
void Decorate(GameObject* picture, int level, int step) {
    auto* popup = picture ? picture->GetComponent<HelpPopup>() : nullptr;
    if (!popup) return;
    Board* board = Board::Find();
    // A taught swap takes precedence over a booster; the column count must be above 0 because the
    // cell numbers are divided by it.
    if (auto swap = board ? FindTaughtSwap(level, step, board->columns()) : std::nullopt;
        swap && board->columns() > 0) {
        int c = board->columns();
        // Cells are numbered row by row: with 9 columns, cell 23 is row 2, column 5, both counted
        // from 0.
        Vec3 a = board->NodeWorldPosition(swap->cellA / c, swap->cellA % c);
        Vec3 b = board->NodeWorldPosition(swap->cellB / c, swap->cellB % c);
        popup->MaskBoard({swap->cellA, swap->cellB});
        // The midpoint puts the arrow between the two pieces to be swapped.
        popup->PointAt((a + b) * 0.5f);
        return;
    }
    BOOSTER_TYPE taught = TaughtBooster(level);
    if (taught == BOOSTER_TYPE::NONE) return;
    // The first picture of a booster level points at the button to press, the second at the board
    // where the booster is used.
    if (step == 1) {
        if (GameObject* button = BoosterButton(taught)) popup->PointAt(button->transform().position());
    } else if (step == 2 && board && board->rows() > 0) {
        // Integer halves pick the middle cell: 9 rows and 9 columns give row 4, column 4, counted
        // from 0.
        popup->PointAt(board->NodeWorldPosition(board->rows() / 2, board->columns() / 2));
    }
}

}  // namespace

void Help::Show() {
    int level = Level();
    if (GameData* data = GameData::instance; data && level != data->GetOpendedLevel()) {
        // Tutorials run only on the highest opened level (a level won before, or one started
        // from the command line beyond it, shows none).
        SelfDisactive();
        return;
    }
    std::string path = StepPicture(level, step);
    // Having no picture for this step is not an end: step and the tutorial stay as they are.
    if (path.empty()) return;
    int shown = step + 1;
    GameObject* picture = CreatePicture(path, StepName(level, shown));
    if (!picture) return;
    // Set only after success, since a failed CreatePicture has already put step back to 0.
    step = shown;
    Decorate(picture, level, step);
}

// Hides the current picture, and on some levels ends the tutorial too. Levels 1 to 5 lose only the
// picture, so Show can go on with the next step. Levels 6 and 9 end after their single picture,
// and the booster levels end only when their second picture is up. Levels 16, 31, 61 and 76 skip
// the first list because their picture goes with the Help object. Level 13 is in neither list, so
// nothing happens there.
void Help::Hide() {
    if (!help) return;
    int level = Level();
    if (OneOf(level, {1, 2, 3, 4, 5, 6, 7, 9, 12, 15, 18, 25}))
        if (GameObject* c = current.get()) c->SetActive(false);
    if (OneOf(level, {6, 9, 16, 31, 61, 76}) || (OneOf(level, {7, 12, 15, 18, 25}) && step == 2)) {
        step = 0;
        SelfDisactive();
    }
}

// On levels 2 and 3 a swap that goes back ends the whole tutorial, whichever step it had reached.
void Help::HideOnSwapBack() {
    if (!help || !OneOf(Level(), {2, 3})) return;
    step = 0;
    SelfDisactive();
}

void Help::ShowBoosterStep() {
    if (!help) return;
    int level = Level();
    // Must run while step is still 1, when Hide only removes the first picture of a booster level.
    // At step 2 it ends the tutorial and resets step to 0, and the check below then stops a
    // further picture.
    Hide();
    if (step != 1) return;
    GameObject* picture =
        CreatePicture("Prefabs/PlayScene/Help/Level" + std::to_string(level) + "Step2", StepName(level, 2));
    if (!picture) return;
    step = 2;
    Decorate(picture, level, step);
}

namespace {

// The start-popup picture's caption and its buttons go where they cover none of the popup: below
// it when the screen has the room (a tall screen), else beside it (a wide one).
void PlaceBesidePopup(GameObject* picture, GameObject* popup) {
    auto* rect = popup ? popup->GetComponent<RectTransform>() : nullptr;
    Camera* cam = Camera::main();
    Transform* panel = picture->transform().Find("Panel");
    if (!rect || !cam || !panel) return;
    Vec3 corners[4];
    rect->GetWorldCorners(corners);
    Vec3 eye = cam->transform().position();
    const float gap = 0.05f, halfWidth = 3.2f, halfHeight = 1.2f, buttonsBelow = 1.3f, buttonRadius = 0.35f;
    Vec3 at = panel->position();
    // Below the popup the words need 0.05 + 1.2 + 1.2 units for gap and panel halves at most, but
    // the buttons reach lower: 0.05 + 1.2 + 1.3 + 0.35 = 2.9. With the camera at height 0 and an
    // orthographic size of 5, the popup's lower edge must be at -2.1 or higher.
    if (corners[0].y - gap - halfHeight - buttonsBelow - buttonRadius >= eye.y - cam->orthographicSize) {
        at = {eye.x, corners[0].y - gap - halfHeight, at.z};
    } else if (corners[3].x + gap + 2 * halfWidth <= eye.x + cam->worldWidth() * 0.5f) {
        // Beside the popup, gap and panel take 0.05 + 6.4 = 6.45 units between its right edge and
        // the screen's; the panel is then centred on the popup's height.
        at = {corners[3].x + gap + halfWidth, (corners[0].y + corners[1].y) * 0.5f, at.z};
    } else {
        // With room in neither place the words keep the position the template gave them.
        return;
    }
    // Taken before anything moves, so the panel and both buttons shift by the same amount and keep
    // their arrangement.
    Vec3 shift = at - panel->position();
    for (const char* name : {"Panel", "NextButton", "SkipButton"})
        if (Transform* t = picture->transform().Find(name)) t->SetPosition(t->position() + shift);
}

}  // namespace

void Help::ShowOnMap() {
    int level = Level();
    // A step other than 0 means the picture was already put up, so a repeated call adds no second
    // one.
    if (step != 0 || !OneOf(level, {10, 20, 23})) return;
    GameObject* picture = CreatePicture("Prefabs/PlayScene/Help/Level" + std::to_string(level) + "BeginStep1",
                                        "Level " + std::to_string(level) + " Begin Step 1");
    if (!picture) return;
    step = 1;
    // Has to come before HelpPopup::Start, which reads the button positions to place their press
    // areas.
    PlaceBesidePopup(picture, GameObject::Find("Canvas/LevelPopup(Clone)"));
    // The arrow points at the begin booster that opens on this level.
    int slot = level == 10 ? 1 : level == 20 ? 2 : 3;
    // If the popup has no such icon, the picture simply stays without an added arrow.
    if (GameObject* icon = GameObject::Find("Canvas/LevelPopup(Clone)/BeginBooster" + std::to_string(slot)))
        if (auto* popup = picture->GetComponent<HelpPopup>()) popup->PointAt(icon->transform().position());
}

// ---------------------------------------------------------------- HelpPopup

void HelpPopup::Start() {
    int level = Level();
    Transform* next = transform().Find("NextButton");
    Transform* skip = transform().Find("SkipButton");
    // Show, ShowOnMap and NextButtonUp raise step right after creating the picture, so this reads
    // the number of this picture, not of the one before.
    int step = Help::instance ? Help::instance->step : 0;
    // The next button is offered only where it leads somewhere.
    bool nextLeads = (level == 1 || level == 13) && step == 1;
    if (next) next->gameObject()->SetActive(nextLeads);
    auto areaOf = [](Transform* t) {
        auto* r = t->gameObject()->GetComponent<SpriteRenderer>();
        // A button without a renderer still gets a press area, 0.8 units square.
        Vec2 size = r ? r->boundsSize() : Vec2{0.8f, 0.8f};
        return size;
    };
    if (next && nextLeads)
        AddHitArea("NextButton", next->position(), areaOf(next), &HelpPopup::NextButtonDown, &HelpPopup::NextButtonUp);
    if (skip)
        AddHitArea("SkipButton", skip->position(), areaOf(skip), &HelpPopup::SkipButtonDown, &HelpPopup::SkipButtonUp);

    if (GameObject* a = arrow.get(); a && OneOf(level, {1, 2, 3, 4, 5, 6, 7, 10, 12, 15, 18, 20, 23, 25})) {
        Vec3 at = a->transform().localPosition;
        // Repeats without end: the arrow slides down one unit, then jumps back to its starting
        // place. One made by PointAt therefore travels from 1.5 to 0.5 units above its target.
        Tweens::MoveLocal(a, at + Vec3{0, -1, 0}, 1.5f).SetLoops(-1, LoopType::Restart);
        // The oven's second picture points at two pieces: the arrow after this one moves too.
        if (level == 25 && step == 2) {
            Transform* parent = a->transform().parent();
            int index = a->transform().GetSiblingIndex();
            if (parent && index + 1 < parent->childCount()) {
                GameObject* second = parent->GetChild(index + 1)->gameObject();
                Tweens::MoveLocal(second, second->transform().localPosition + Vec3{0, -1, 0}, 1.5f)
                    .SetLoops(-1, LoopType::Restart);
            }
        }
    }
}

void HelpPopup::PointAt(Vec3 world) {
    GameObject* a = GameObject::Create("Arrow", &transform());
    auto* r = a->AddComponent<SpriteRenderer>();
    r->sprite = Sprites::Load("Art/UI/arrow");
    r->size = {0.8f, 0.8f};
    r->sortingLayer = Layers::UILayer;
    // Above the mask cells, which are drawn in the same layer at order 0.
    r->sortingOrder = 11;
    // The arrow bobs down by one unit onto its target.
    a->transform().SetPosition(world + Vec3{0, 1.5f, 0});
    arrow = a;
}

void HelpPopup::MaskBoard(const std::vector<int>& open) {
    Board* board = Board::Find();
    if (!board) return;
    open_ = open;
    masked_ = true;
    float pitch = Board::NodeSize();
    for (int i = 0; i < board->rows(); ++i) {
        for (int j = 0; j < board->columns(); ++j) {
            int order = board->NodeOrder(i, j);
            // The open cells get neither darkness nor a press area, so touches on them still reach
            // the board.
            if (std::find(open.begin(), open.end(), order) != open.end()) continue;
            Node* n = board->GetNode(i, j);
            // Places without a tile are left bare, so the mask follows the shape of the board.
            if (!n || !n->tile || n->tile->type == TILE_TYPE::NONE) continue;
            GameObject* cell = GameObject::Create("Mask " + std::to_string(order), &transform());
            auto* r = cell->AddComponent<SpriteRenderer>();
            r->sprite = Sprites::Load("Art/Board/mask");
            r->size = {pitch, pitch};
            r->color = Color{0, 0, 0, 0.55f};
            r->sortingLayer = Layers::UILayer;
            r->sortingOrder = 0;
            cell->transform().SetPosition(board->NodeWorldPosition(i, j));
            // The dark sprite alone would not stop a touch; this area takes the press over the
            // same square.
            AddHitArea(cell->name, board->NodeWorldPosition(i, j), {pitch, pitch}, &HelpPopup::MaskDown,
                       &HelpPopup::MaskUp);
        }
    }
}

// Puts an invisible press area on the interface canvas over a spot in the world. Without a canvas,
// or with one whose scale is not positive, no area is made and the spot takes no presses.
void HelpPopup::AddHitArea(const std::string& name, Vec3 world, Vec2 worldSize, void (HelpPopup::*down)(),
                           void (HelpPopup::*up)()) {
    GameObject* canvas = GameObject::Find("Canvas");
    if (!canvas) return;
    Vec3 scale = canvas->transform().lossyScale();
    if (scale.x <= 0 || scale.y <= 0) return;
    // The element is sized in canvas units, so the world size is divided by the canvas scale: 0.8
    // units at a scale of 0.01 become 80.
    GameObject* go =
        Ui::CreateElement("Tutorial " + name, &canvas->transform(), {worldSize.x / scale.x, worldSize.y / scale.y});
    Vec3 at = world;
    // The area lies in the plane of the canvas, whatever depth the picture has.
    at.z = canvas->transform().position().z;
    go->transform().SetPosition(at);
    Image* image = go->AddComponent<Image>();
    // Fully transparent, since the sprite of the picture already shows the button or the mask.
    image->color = Color{0, 0, 0, 0};
    auto* area = go->AddComponent<TutorialHitArea>();
    // The area is a child of the canvas and not of the picture, so it could outlive the popup; the
    // Ref then gives null and the press does nothing.
    Ref<HelpPopup> self(this);
    area->down = [self, down] {
        if (HelpPopup* p = self.get()) (p->*down)();
    };
    area->up = [self, up] {
        if (HelpPopup* p = self.get()) (p->*up)();
    };
    // Remembered because disabling or destroying the picture does not by itself take along objects
    // under the canvas.
    hitAreas_.push_back(go->ref());
}

void HelpPopup::RemoveHitAreas() {
    for (const Ref<GameObject>& ref : hitAreas_)
        if (GameObject* go = ref.get()) Object::Destroy(go);
    // Emptying the list lets both OnDisable and OnDestroy call this; the second call finds nothing
    // to do.
    hitAreas_.clear();
}

void HelpPopup::OnDisable() { RemoveHitAreas(); }
void HelpPopup::OnDestroy() { RemoveHitAreas(); }

void HelpPopup::NextButtonDown() { SwallowTouch(true); }
void HelpPopup::SkipButtonDown() { SwallowTouch(true); }
void HelpPopup::MaskDown() { SwallowTouch(true); }
void HelpPopup::MaskUp() { SwallowTouch(false); }

void HelpPopup::NextButtonUp() {
    // Cleared before any early return, so the board is not left with its touches swallowed.
    SwallowTouch(false);
    Help* h = Help::instance;
    if (!h) return;
    int level = Level();
    // Only the first picture of levels 1 and 13 leads on; at step 2 a further release creates
    // nothing.
    if (h->step != 1 || (level != 1 && level != 13)) return;
    std::string path = level == 1 ? Configure::Level1Step2() : Configure::Level13Step2();
    GameObject* picture = h->CreatePicture(path, StepName(level, 2));
    if (!picture) return;
    h->step = 2;
    Decorate(picture, level, 2);
    // Hidden only once its successor is up and is `current`; disabling it also removes its press
    // areas.
    gameObject()->SetActive(false);
}

void HelpPopup::SkipButtonUp() {
    SwallowTouch(false);
    if (Help* h = Help::instance) {
        // Back to 0, the value from which Show and ShowOnMap put up a first picture.
        h->step = 0;
        h->SelfDisactive();
    }
}

void RegisterHelp() {
    ComponentRegistry::Register<Help>("Help");
    ComponentRegistry::Register<HelpPopup>("HelpPopup");
}

namespace {
// Its instance is the game's: each engine context has its own.
const bool kBoundToContext = EngineContext::Bind(Help::instance);
}  // namespace

}  // namespace pondara
