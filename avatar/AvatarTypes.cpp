/*
 * Fills the process-wide type registry with the toolkit's types in one call: the object types
 * through their own function, then the input types, then the camera types. It keeps no state of
 * its own; what it leaves behind is the entries in the global registry. The stickman-arena program
 * calls it at start, before it registers and loads scenes, so the types are known by the time
 * content is read.
 */
#include "avatar/AvatarTypes.h"
#include "avatar/objects/ObjectTypes.h"

#include "avatar/camera/CameraCollisionController.h"
#include "avatar/camera/CameraMovementController.h"
#include "avatar/camera/CameraTextureVisual.h"
#include "avatar/camera/CameraViewConfiguration.h"
#include "avatar/camera/CameraViewController.h"
#include "avatar/camera/ComponentBaseConfiguration.h"
#include "avatar/camera/ComponentExampleConfiguration.h"
#include "avatar/camera/ConfigurationEventController.h"
#include "avatar/camera/PlayerCameraController.h"
#include "avatar/input/AvatarOverallInput.h"
#include "avatar/input/ConstraintRectUI.h"
#include "avatar/input/CursorModeInput.h"
#include "avatar/input/InputButtonAnimator.h"
#include "avatar/input/InputComponentController.h"
#include "avatar/input/InputConfigurationController.h"
#include "avatar/input/InputHubController.h"
#include "avatar/input/InputPostprocessController.h"
#include "avatar/input/InputTransferController.h"
#include "avatar/input/InputVibrationController.h"
#include "avatar/input/LayoutSwitchUI.h"
#include "avatar/input/ManagerInputController.h"
#include "avatar/input/MechanicalAxisController.h"
#include "avatar/input/MechanicalButtonController.h"
#include "avatar/input/MechanicalDirection2DController.h"
#include "avatar/input/MechanicalPromptsUI.h"
#include "avatar/input/TouchscreenButtonController.h"
#include "avatar/input/TouchscreenJoystickAnimator.h"
#include "avatar/input/TouchscreenJoystickController.h"
#include "avatar/input/TouchscreenSteerAnimator.h"
#include "avatar/input/TouchscreenSteerController.h"
#include "avatar/input/TouchscreenTrackpadController.h"

#include "engine/reflect/TypeRegistry.h"

void RegisterAvatarTypes() {
    [[maybe_unused]] auto& r = eng::TypeRegistry::Global();
    // Each folder's types are added here, r.Add<Type>(), as they are written.
    RegisterObjectTypes(r);
    // Input: avatars, sources, hubs and routing, feedback and layout; the camera rig they read.
    r.Add<AvatarOverallInput>();
    // The type is a template argument, so a new component needs its header included above as well
    // as a line here.
    r.Add<InputComponentController>();
    r.Add<MechanicalAxisController>();
    r.Add<MechanicalButtonController>();
    r.Add<MechanicalDirection2DController>();
    r.Add<TouchscreenButtonController>();
    r.Add<TouchscreenJoystickController>();
    r.Add<TouchscreenSteerController>();
    r.Add<TouchscreenTrackpadController>();
    r.Add<TouchscreenJoystickAnimator>();
    r.Add<TouchscreenSteerAnimator>();
    r.Add<InputButtonAnimator>();
    r.Add<InputHubController>();
    r.Add<InputPostprocessController>();
    r.Add<InputTransferController>();
    r.Add<InputConfigurationController>();
    r.Add<ManagerInputController>();
    r.Add<InputVibrationController>();
    r.Add<CursorModeInput>();
    r.Add<LayoutSwitchUI>();
    r.Add<ConstraintRectUI>();
    r.Add<MechanicalPromptsUI>();
    // Camera: mode-switched configurations, the view camera and the rig.
    r.Add<ComponentBaseConfiguration>();
    r.Add<ComponentExampleConfiguration>();
    r.Add<ConfigurationEventController>();
    r.Add<CameraViewConfiguration>();
    r.Add<CameraViewController>();
    // What content can reach on a type is listed in the type's own Describe; for this one that is
    // the avatarColliders property and the UpdateAvatarColliders method.
    r.Add<CameraCollisionController>();
    r.Add<CameraMovementController>();
    r.Add<CameraTextureVisual>();
    r.Add<PlayerCameraController>();
}
