// Placeholder bodies, replaced by the HUD's own sources.
#include "engine/reflect/TypeRegistry.h"
#include "game/leveling/LevelingManager.h"
#include "game/leveling/SlopedSlider.h"
#include "game/leveling/TableExp.h"
#include "game/leveling/UI_CharHealth.h"
#include "game/leveling/UI_InfoPanel.h"
#include "game/leveling/UI_MainManager.h"
#include "game/loot/FinalWindow.h"

void SlopedSlider::SetMax() {}
void SlopedSlider::OnFirstFrame() {}
void SlopedSlider::OnUpdate() {}
// The co_return is what makes this a coroutine; without it the body would have to return a
// Sequence itself. It finishes without waiting or filling anything.
eng::Sequence SlopedSlider::FillToTop() {
    co_return;
}
void SlopedSlider::Describe(eng::TypeInfo<SlopedSlider>&) {}
void UI_InfoPanel::UpdateCoinsUI() {}
void UI_InfoPanel::Describe(eng::TypeInfo<UI_InfoPanel>&) {}
void UI_CharHealth::OnUpdate() {}
void UI_CharHealth::Describe(eng::TypeInfo<UI_CharHealth>&) {}
// The experience is dropped: no total is kept here.
void UI_MainManager::AddExp(float) {}
void UI_MainManager::PlayerDie() {}
void UI_MainManager::ResetTime() {}
// The one hook here with an effect: Instance is set at creation, so code that reaches for it later
// finds an object. With several managers the last one created wins.
void UI_MainManager::OnCreate() {
    Instance = this;
}
void UI_MainManager::OnFirstFrame() {}
void UI_MainManager::OnUpdate() {}
void UI_MainManager::Describe(eng::TypeInfo<UI_MainManager>&) {}
// Empty text, so whoever writes the table gets no header.
std::string TableExp::CsvHeader() {
    return {};
}
std::string TableExp::ToCsvString() const {
    return {};
}
void TableExp::Describe(eng::TypeInfo<TableExp>&) {}
void LevelingManager::Describe(eng::TypeInfo<LevelingManager>&) {}
void Leveling_UI_LevelupWindow::Describe(eng::TypeInfo<Leveling_UI_LevelupWindow>&) {}
void FinalWindow::Describe(eng::TypeInfo<FinalWindow>&) {}
