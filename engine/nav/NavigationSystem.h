// Holds the navigation mesh of the loaded scene for its agents (dropped when the scene unloads).
#pragma once

#include <memory>

#include "engine/nav/NavMesh.h"
#include "engine/scene/EngineSystem.h"

namespace eng {

class NavigationSystem final : public EngineSystem {
public:
    // The current engine's system, added on first use.
    static NavigationSystem& Get();

    NavMesh* navMesh() const { return mesh_.get(); }
    void setNavMesh(std::unique_ptr<NavMesh> mesh) { mesh_ = std::move(mesh); }

    void OnSceneUnloading(Scene& /*scene*/) override { mesh_.reset(); }

private:
    std::unique_ptr<NavMesh> mesh_;
};

}  // namespace eng
