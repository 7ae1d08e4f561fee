// Registration of the editor utilities: copying physics set-ups between rigs, showing contacts,
// a handle that holds its rotation.
#include "engine/content/registry.h"
#include "game/authoring/collider_tester.h"
#include "game/authoring/copy_components_by_go_name.h"
#include "game/authoring/free_rotate_handle.h"

// The strings are the names under which content and tools reach these types, so renaming one
// breaks whatever uses it. allFromTr and allToTr are left out because each CopyComponents run
// rebuilds them.
void RegisterEditorUtilityTypes() {
    eng::Registry& registry = eng::Registry::Instance();
    registry.Component<CopyComponentsByGOName>("CopyComponentsByGOName")
        .Field("fromGO", &CopyComponentsByGOName::fromGO)
        .Field("toGO", &CopyComponentsByGOName::toGO)
        .Field("copyBoxColl", &CopyComponentsByGOName::copyBoxColl)
        .Field("copyCapsuleColl", &CopyComponentsByGOName::copyCapsuleColl)
        .Field("copyRigidbody", &CopyComponentsByGOName::copyRigidbody)
        .Field("copyHingeJoint", &CopyComponentsByGOName::copyHingeJoint)
        .Method("CopyComponents", &CopyComponentsByGOName::CopyComponents);
    registry.Component<ColliderTester>("ColliderTester");
    // Only the size is exposed: an authored rot would be lost, since OnEnabled overwrites it with
    // the transform's rotation.
    registry.Component<FreeRotateHandle>("FreeRotateHandle").Field("size", &FreeRotateHandle::size);
}
