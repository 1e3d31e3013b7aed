/*
 * Swaps in private material copies, drives their emission from the fading strength Dmgd, and puts
 * the shared materials back at the end. Rs and originals_ run in parallel by index, while Ms is
 * one flat list of the copies that OnUpdate writes to.
 */
#include "game/effects/RendererDamageEffect.h"

#include "engine/core/MathUtil.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"

void RendererDamageEffect::OnFirstFrame() {
    Rs.clear();
    originals_.clear();
    for (eng::Renderer* r : object().GetComponentsInChildren<eng::Renderer>()) {
        std::vector<std::shared_ptr<eng::Material>> own;
        for (const std::shared_ptr<eng::Material>& m : r->sharedMaterials()) {
            // An empty slot gets a default material, so the copies keep the renderer's slot order.
            auto copy = m ? std::make_shared<eng::Material>(*m) : std::make_shared<eng::Material>();
            copy->EnableKeyword("_EMISSION");
            copy->EnableKeyword("_EMISSIONCOLOR");
            copy->EnableKeyword("_EMISSIONMAP");
            own.push_back(copy);
            Ms.push_back(copy);
        }
        // The shared list has to be saved before setMaterials replaces it.
        originals_.push_back(r->sharedMaterials());
        r->setMaterials(std::move(own));
        Rs.emplace_back(r);
    }
    MyHealthController = GetComponent<HealthController>();
    if (HealthController* h = MyHealthController.get())
        h->OnDamaged.Add(this, &RendererDamageEffect::DmgRecieved);
}

void RendererDamageEffect::OnUpdate() {
    // Dmgd falls by 2 per second: a frame of 0.1 s takes it from 1 to 0.8.
    Dmgd = eng::MoveTowards(Dmgd, 0, 2 * eng::Time::deltaTime());
    // The frame that reaches 0 still differs from the last one, so black is written before the
    // updates stop.
    if (Dmgd != lastDmgd) {
        const eng::Color c = eng::Color::Lerp({0, 0, 0, 1}, DamagedColor * 3, Dmgd);
        for (const std::shared_ptr<eng::Material>& m : Ms) m->SetColor("_EmissionColor", c);
    }
    lastDmgd = Dmgd;
}

void RendererDamageEffect::OnDestroyed() {
    if (HealthController* h = MyHealthController.get())
        h->OnDamaged.Remove(this, &RendererDamageEffect::DmgRecieved);
    for (size_t i = 0; i < Rs.size() && i < originals_.size(); ++i)
        if (eng::Renderer* r = Rs[i].get()) r->setSharedMaterials(originals_[i]);
    Rs.clear();
    originals_.clear();
    Ms.clear();
}

void RendererDamageEffect::Describe(eng::TypeInfo<RendererDamageEffect>& t) {
    t.Field("DamagedColor", &RendererDamageEffect::DamagedColor);
}
