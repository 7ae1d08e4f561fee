#pragma once
// tidyplot-author colliders FILE [--check]
//
// Rebuilds the collider children of every MeshColliderCreator written in a template or scene
// file, as an editor would: the file is built (nothing of it runs), UpdateMesh3D runs on each
// MeshColliderCreator, and the file is written back with only those objects' "children" values
// replaced (or added), in the file's own style, so a diff shows the colliders alone.
// MeshColliderCreators inside included templates belong to those files and are left alone.
// An asset file (one with a "type") has nothing to rebuild.
//
// The content folder is the nearest folder above FILE that holds a _Configuration folder or a
// layers.json (else FILE's own folder); includes and layer names resolve against it.
//
// With --check the file is not written: exit 0 when it is up to date, 1 when a rebuild would
// change it. Exit 2 with one line (file, JSON pointer, reason) on bad arguments, a file that
// does not load, or outlines that cannot be rebuilt.
#include <ostream>
#include <string>
#include <vector>

int RunCollidersCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
