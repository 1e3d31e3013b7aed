/*
 * Builds a label's prompt text from the names configured on the input sources. OnCreate gathers
 * the post-processors of the enclosing layout and subscribes to its two device events; each event
 * calls UpdatePrompts with the child names to look under. UpdatePrompts walks the post-processors
 * in list order, and Bindings turns each source it finds into text. The text is rebuilt on each
 * call, so nothing carries over between device switches.
 */
#include "avatar/input/MechanicalPromptsUI.h"

#include "avatar/input/LayoutSwitchUI.h"
#include "avatar/input/MechanicalAxisController.h"
#include "avatar/input/MechanicalButtonController.h"
#include "avatar/input/MechanicalDirection2DController.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

void MechanicalPromptsUI::Describe(eng::TypeInfo<MechanicalPromptsUI>& t) {
    t.Field("postprocessors", &MechanicalPromptsUI::postprocessors);
    t.Field("label", &MechanicalPromptsUI::label);
    t.Method("UpdatePrompts", &MechanicalPromptsUI::UpdatePrompts);
    t.Method("ShowGamepadPrompts", &MechanicalPromptsUI::ShowGamepadPrompts);
    t.Method("ShowKeyboardMousePrompts", &MechanicalPromptsUI::ShowKeyboardMousePrompts);
}

void MechanicalPromptsUI::OnCreate() {
    label = GetComponent<eng::Text>();
    LayoutSwitchUI* layout = GetComponentInParent<LayoutSwitchUI>(true);
    // Returning before the clear keeps a post-processor list that was filled in from content.
    if (!layout) return;
    postprocessors.clear();
    for (InputPostprocessController* p :
         layout->object().GetComponentsInChildren<InputPostprocessController>(true))
        postprocessors.emplace_back(p);
    layout->OnGamepadInput.Add(this, &MechanicalPromptsUI::ShowGamepadPrompts);
    layout->OnKeyboardMouseInput.Add(this, &MechanicalPromptsUI::ShowKeyboardMousePrompts);
}

namespace {

// The bindings of one source, each with its leading space; "" when there is nothing to show.
std::string Bindings(const InputComponentController& source) {
    if (auto* b = dynamic_cast<const MechanicalButtonController*>(&source))
        return b->Name.empty() ? std::string() : " " + b->Name;
    if (auto* a = dynamic_cast<const MechanicalAxisController*>(&source)) {
        // A half-configured axis shows nothing rather than a prompt with one side blank.
        if (a->NegativeName.empty() || a->PositiveName.empty()) return {};
        return a->NegativeName == a->PositiveName ? " " + a->NegativeName
                                                  : " " + a->NegativeName + "/" + a->PositiveName;
    }
    if (auto* d = dynamic_cast<const MechanicalDirection2DController*>(&source)) {
        if (d->HorizontalNegativeName.empty() || d->HorizontalPositiveName.empty() ||
            d->VerticalNegativeName.empty() || d->VerticalPositiveName.empty())
            return {};
        std::string s = " ";
        // Horizontal a and d with vertical s and w give " a/d/s/w"; one name per axis, X and Y,
        // gives " X/Y". The horizontal part ends in a slash because a vertical part always
        // follows.
        s += d->HorizontalNegativeName == d->HorizontalPositiveName
                 ? d->HorizontalPositiveName + "/"
                 : d->HorizontalNegativeName + "/" + d->HorizontalPositiveName + "/";
        s += d->VerticalNegativeName == d->VerticalPositiveName
                 ? d->VerticalPositiveName
                 : d->VerticalNegativeName + "/" + d->VerticalPositiveName;
        return s;
    }
    return {};
}

}  // namespace

void MechanicalPromptsUI::UpdatePrompts(const std::vector<std::string>& filters) {
    if (postprocessors.empty()) return;
    std::string text;
    for (const auto& handle : postprocessors) {
        const InputPostprocessController* p = handle.get();
        // A handle that resolves to null gets no line. If none resolves, the label is cleared,
        // whereas an empty list leaves it alone.
        if (!p) continue;
        // Starts from the lines already finished, so the assignment after the filter loop can
        // replace text without losing them.
        std::string line = text + p->AvatarInputName + " =";
        for (const std::string& filter : filters) {
            const eng::Transform* child = p->transform().FindChild(filter);
            if (!child) continue;
            if (const auto* source = child->object().GetComponent<InputComponentController>())
                line += Bindings(*source);
        }
        text = line + "\n";
    }
    if (eng::Text* l = label.get()) l->text = text;
}
