/*
 * Builds a navigation mesh at the first frame and installs it in the shared navigation system; a
 * failed build only logs a warning.
 */
#include "game/vehicles/CarNavigationSystem.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/nav/NavigationSystem.h"

void CarNavigationSystem::OnFirstFrame() {
    eng::NavigationSystem& nav = eng::NavigationSystem::Get();
    // A mesh that is already installed stays, so nothing is built over it.
    if (nav.navMesh()) return;
    std::string error;
    eng::NavMeshSettings settings;
    settings.cellSize = 0.4f;
    settings.planeHalfSize = 30;  // the vehicle arena is 40 units across
    auto mesh = eng::NavMesh::BuildFromScene(settings, &error);
    if (!mesh) {
        eng::Log::Warning("CarNavigationSystem: no navigation mesh for the allies: " + error);
        return;
    }
    nav.setNavMesh(std::move(mesh));
}
