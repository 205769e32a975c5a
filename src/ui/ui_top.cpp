#include "ui/ui_top.h"

#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace pondara {

void UITop::Start() {}
void UITop::UpdateScoreAmount(int score) { start = score; }
Routine UITop::StartUpdateScore(int target) { co_return; }
void UITop::DecreaseMoves(bool effect) {
    if (moves > 0) moves -= 1;
}
void UITop::UpdateProgressBar(int score) {}
Routine UITop::StartUpdateProgress(float target) { co_return; }
Vec3 UITop::MovesLabelPosition() const { return transform().position(); }

void UITop::Set2Moves() { moves = 2; }
void UITop::Set5Moves() { moves = 5; }
void UITop::ShowMoves() {}
void UITop::PlayMovesRing() {}
void UITop::SetCakeStage(int stage) {}
std::string UITop::CakePicturePath(int32_t cakeNumber, int stage) { return {}; }
void UITop::LightStar(int index) {}
GameObject* BuildLevelHud(Transform* canvas) { return nullptr; }

}  // namespace pondara
