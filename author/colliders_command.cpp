/*
 * Rebuilds the child objects that MeshColliderCreator components generate and puts them back into
 * a template or scene file, changing only the text of the children members concerned.
 * RunCollidersCommand reads the file, makes its content folder current and calls Rebuilt. That
 * builds the content in a world of its own, pairs the file's nodes with the built objects through
 * Collect, runs the creators and splices the resulting children into the text as JSON. The file is
 * written only if its text changed. The exit code is 0 when up to date or rebuilt, 1 when --check
 * finds a difference and 2 on an error.
 */
#include "author/colliders_command.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <utility>

#include "author/json_layout.h"
#include "author/json_text_patch.h"
#include "engine/content/content_error.h"
#include "engine/content/layers.h"
#include "engine/content/resources.h"
#include "engine/content/template_builder.h"
#include "engine/core/log.h"
#include "engine/geometry/mesh_holder.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/platform/application.h"
#include "engine/platform/file_system.h"
#include "engine/scene/world.h"
#include "game/authoring/mesh_collider_creator.h"
#include "game/register_game.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

constexpr const char* kUsage = "usage: tidyplot-author colliders FILE [--check]";

// A problem at a place of the file: reported as "file: pointer: reason".
struct Problem : std::runtime_error {
    Problem(std::string pointer, const std::string& reason)
        : std::runtime_error(reason), pointer(std::move(pointer)) {}
    // A JSON pointer into the file; empty means the root, which the reports print as "/".
    std::string pointer;
};

// The content folder that FILE belongs to, and FILE's path inside it.
std::pair<fs::path, std::string> ContentRootOf(const fs::path& file) {
    // Climbs to the nearest folder that holds _Configuration or layers.json. With
    // /game/content/layers.json present, /game/content/levels/a.json gives /game/content and
    // levels/a.json. If no folder qualifies, the file's own folder is the root.
    const fs::path absolute = fs::absolute(file).lexically_normal();
    for (fs::path folder = absolute.parent_path(); !folder.empty(); folder = folder.parent_path()) {
        std::error_code ignored;
        if (fs::is_directory(folder / "_Configuration", ignored) ||
            fs::is_regular_file(folder / "layers.json", ignored)) {
            return {folder, absolute.lexically_relative(folder).generic_string()};
        }
        // The parent of the root folder is the root itself, so without this stop the climb would
        // never end.
        if (folder == folder.root_path()) break;
    }
    return {absolute.parent_path(), absolute.filename().generic_string()};
}

// The content folder made current for one run, and the caches of the previous one dropped.
class ContentScope {
public:
    explicit ContentScope(const fs::path& root) : previous_(eng::Application::contentPath()) {
        // The path changes first, so that whatever is loaded after the caches are dropped comes
        // from the new folder.
        eng::Application::SetContentPath(root.string());
        eng::Resources::UnloadAll();
        eng::Layers::Reload();
    }
    // Also runs when the rebuild throws, so the previous content folder is back before the error
    // is reported.
    ~ContentScope() {
        eng::Application::SetContentPath(previous_);
        eng::Resources::UnloadAll();
        eng::Layers::Reload();
    }
    // A copy would switch the content folder back a second time, when it is destroyed.
    ContentScope(const ContentScope&) = delete;
    ContentScope& operator=(const ContentScope&) = delete;

private:
    std::string previous_;
};

// An object node of the file, matched with the object built from it.
struct Rebuild {
    // Points into the tree of the JsonTextPatch, as object points into the world; a Rebuild is
    // valid only while both live.
    const JsonPlace* node = nullptr;
    std::string pointer;
    eng::SceneObject* object = nullptr;
    std::vector<MeshColliderCreator*> creators;
};

// Counts the creators written in this node itself. Those that come with an included template are
// not in its components and do not count; entries of another shape are passed over.
int OwnCreators(const JsonPlace& node) {
    const JsonPlace* components = node.Find("components");
    if (components == nullptr || components->kind != JsonPlace::Kind::Array) return 0;
    int count = 0;
    for (const JsonPlace* component : components->elements) {
        if (component->kind != JsonPlace::Kind::Object) continue;
        const JsonPlace* type = component->Find("type");
        if (type != nullptr && type->kind == JsonPlace::Kind::String && type->string == "MeshColliderCreator")
            ++count;
    }
    return count;
}

// Walks the file's own nodes beside the objects built from them. An object's children are those
// of the template it includes, if any, then its own.
void Collect(const JsonPlace& node, const std::string& pointer, eng::SceneObject& object,
             std::vector<Rebuild>& rebuilds) {
    const JsonPlace* children = node.Find("children");
    const std::size_t ownChildren =
        children != nullptr && children->kind == JsonPlace::Kind::Array ? children->elements.size() : 0;
    const std::vector<eng::Transform*> built = object.transform().children();
    // Must come before the subtraction below, which is unsigned and would wrap to a huge index.
    if (built.size() < ownChildren)
        throw Problem(pointer, "the built object has fewer children than the file");
    // If the included template brings 2 children and the file lists 3, 5 are built and firstOwn is
    // 2, so the file's child 0 pairs with built[2].
    const std::size_t firstOwn = built.size() - ownChildren;
    if (const int own = OwnCreators(node); own > 0) {
        if (firstOwn > 0) {
            throw Problem(pointer,
                          "a MeshColliderCreator's object includes a template with children, which "
                          "rebuilding its colliders would destroy");
        }
        std::vector<MeshColliderCreator*> all = object.FindAll<MeshColliderCreator>();
        Rebuild rebuild{&node, pointer, &object, {}};
        // Takes the last ones found, which relies on an included template's components standing
        // before the node's own. With 3 found and 1 own, only the third is run.
        rebuild.creators.assign(all.end() - own, all.end());
        rebuilds.push_back(std::move(rebuild));
        return;  // its children are rebuilt whole
    }
    // The pointer grows with each level, for example /objects/0/children/2, so a problem deep in
    // the tree can be named by its place.
    for (std::size_t i = 0; i < ownChildren; ++i) {
        Collect(*children->elements[i], pointer + "/children/" + std::to_string(i),
                built[firstOwn + i]->object(), rebuilds);
    }
}

Json Vector(const glm::vec3& v) { return Json::array({v.x, v.y, v.z}); }

// A built collider child as content. Only what UpdateMesh3D builds can be written.
Json ColliderNode(eng::SceneObject& child, const std::string& pointer) {
    Json node;
    node["name"] = child.name();
    const std::string layerName = eng::Layers::NameOf(child.layer());
    if (!layerName.empty()) {
        node["layer"] = layerName;
    } else {
        // A layer without a name is kept as its number rather than dropped.
        node["layer"] = child.layer();
    }
    Json components = Json::array();
    for (const auto& component : child.components()) {
        Json entry;
        if (auto* holder = dynamic_cast<eng::MeshHolder*>(component.get())) {
            entry["type"] = "MeshHolder";
            entry["meshName"] = holder->meshName;
            Json vertices = Json::array();
            for (const glm::vec3& v : holder->vertices) vertices.push_back(Vector(v));
            entry["vertices"] = std::move(vertices);
            entry["triangles"] = holder->triangles;
        } else if (auto* renderer = dynamic_cast<eng::MeshRenderer*>(component.get())) {
            entry["type"] = "MeshRenderer";
            // This flag is written only when false, and convex and trigger below only when true;
            // useRendererMesh and kinematic are written in either case.
            if (!renderer->enabled()) entry["enabled"] = false;
            entry["color"] =
                Json::array({renderer->color.x, renderer->color.y, renderer->color.z, renderer->color.w});
        } else if (auto* collider = dynamic_cast<eng::MeshCollider*>(component.get())) {
            entry["type"] = "MeshCollider";
            if (collider->convex) entry["convex"] = true;
            if (collider->trigger) entry["trigger"] = true;
            entry["useRendererMesh"] = collider->useRendererMesh;
        } else if (auto* body = dynamic_cast<eng::RigidBody*>(component.get())) {
            entry["type"] = "RigidBody";
            entry["kinematic"] = body->kinematic;
        } else {
            // Stops the run, since leaving the component out would silently lose it from the file.
            throw Problem(
                pointer, "the rebuilt child '" + child.name() + "' holds a component this tool cannot write");
        }
        components.push_back(std::move(entry));
    }
    node["components"] = std::move(components);
    return node;
}

// Replaces the bytes from begin up to, but not including, end; when both are equal the text is
// purely inserted.
struct Edit {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::string text;
};

// The edit that puts `children` into the node's text.
std::optional<Edit> ChildrenEdit(const std::string& text, const JsonPlace& node, const Json& children,
                                 const JsonStyle& style) {
    // An existing member keeps its key and its place and only the value is replaced, by an empty
    // array if nothing was built.
    if (const JsonPlace* existing = node.Find("children")) {
        for (const JsonPlace::Member& member : node.members) {
            // Find gives the value only; the member is looked up for its key, whose line sets the
            // indentation.
            if (member.key != "children") continue;
            const std::string indent = IndentOfLine(text, member.keyBegin);
            return Edit{existing->begin, existing->end,
                        StyledJson(children, indent, ColumnOf(text, existing->begin), style)};
        }
    }
    // With no member and nothing to put in it, the node's text stays as it is.
    if (children.empty()) return std::nullopt;
    std::string memberIndent = IndentOfLine(text, node.begin) + style.indentUnit;
    if (!node.members.empty()) {
        const std::size_t firstKey = node.members.front().keyBegin;
        // Follows the first key's indentation only if that key is on a later line than the brace.
        // If there is no newline at all, find returns npos, the largest value, and the comparison
        // fails.
        if (text.find('\n', node.begin) < firstKey) memberIndent = IndentOfLine(text, firstKey);
    }
    const std::string head = "\"children\": ";
    // The third argument is the column where the value starts: with an indent of 4 it is 4 + 12 =
    // 16, as head is 12 characters long.
    std::string insert = style.newline + memberIndent + head +
                         StyledJson(children, memberIndent, memberIndent.size() + head.size(), style);
    // The new member goes behind the last one, with a comma in front, or straight after the
    // opening brace of an empty node.
    const std::size_t at = node.members.empty() ? node.begin + 1 : node.members.back().value->end;
    if (!node.members.empty()) insert = "," + insert;
    return Edit{at, at, insert};
}

struct Outcome {
    std::string text;
    int rebuilt = 0;
};

Outcome Rebuilt(const std::string& file, const std::string& text, const std::string& contentPath,
                std::ostream& err) {
    // Starts as the unchanged text, so the early return for assets counts as up to date.
    Outcome outcome{text, 0};
    // Read as play reads it first, so that a broken file is named as play would name it.
    const nlohmann::json parsed = eng::Resources::ParseFile(contentPath);
    if (!parsed.is_object()) throw Problem("", "a template or scene file is a JSON object");
    if (parsed.contains("type") || contentPath == "layers.json") return outcome;  // an asset
    author::JsonTextPatch patch(text);  // only finds the places of what the builder reads
    const JsonPlace& root = patch.root();

    // Has to come before the build, which looks up component types such as MeshColliderCreator by
    // name.
    RegisterGameTypes();
    eng::World world;
    // Built under an inactive object, nothing of the file runs: as in an editor, only the
    // rebuild does.
    eng::SceneObject& stage = world.CreateObject("AuthoringStage");
    stage.Switch(false);
    std::vector<Rebuild> rebuilds;
    // A file with an objects member is a scene with several roots; otherwise the whole file is one
    // template, whose pointer is empty.
    if (const JsonPlace* objects = root.Find("objects")) {
        eng::BuiltScene scene = eng::TemplateBuilder(world).BuildScene(contentPath);
        std::vector<eng::SceneObject*> roots;
        for (eng::BuiltTree& tree : scene.roots)
            roots.push_back(&world.AdoptTree(std::move(tree.objects), &stage.transform()));
        // Nodes and roots are paired by index below, so a different count would match nodes with
        // the wrong objects.
        if (objects->kind != JsonPlace::Kind::Array || objects->elements.size() != roots.size())
            throw Problem("/objects", "the built scene does not match the file");
        for (std::size_t i = 0; i < roots.size(); ++i) {
            Collect(*objects->elements[i], "/objects/" + std::to_string(i), *roots[i], rebuilds);
        }
    } else {
        eng::BuiltTree tree = eng::TemplateBuilder(world).BuildTemplate(contentPath);
        eng::SceneObject& built = world.AdoptTree(std::move(tree.objects), &stage.transform());
        Collect(root, "", built, rebuilds);
    }

    // Taken from the file's own text, so that the new JSON follows its layout.
    const JsonStyle style = StyleOf(text);
    for (const Rebuild& rebuild : rebuilds) {
        // Errors that the creators log are collected here, and the inner block removes the sink
        // before they are judged. The first error ends the run with nothing written, while
        // warnings are passed on and the work continues.
        std::vector<std::string> errors;
        {
            eng::ScopedLogSink sink([&](eng::LogLevel level, const std::string& line) {
                if (level == eng::LogLevel::Error) errors.push_back(line);
                if (level == eng::LogLevel::Warning) {
                    err << file << ": " << (rebuild.pointer.empty() ? "/" : rebuild.pointer)
                        << ": warning: " << line << "\n";
                }
            });
            // All creators of the object run before its children are read, as they share one list
            // of children. Collect did not go below this object, so no other Rebuild points to
            // something replaced here.
            for (MeshColliderCreator* creator : rebuild.creators) creator->UpdateMesh3D();
        }
        if (!errors.empty()) throw Problem(rebuild.pointer, errors.front());
        Json children = Json::array();
        const std::vector<eng::Transform*> built = rebuild.object->transform().children();
        for (std::size_t i = 0; i < built.size(); ++i) {
            children.push_back(
                ColliderNode(built[i]->object(), rebuild.pointer + "/children/" + std::to_string(i)));
        }
        // Each edit is worked out on the original text, not on the text patched so far. The edits
        // cannot overlap, because no rebuilt node lies inside another.
        if (auto edit = ChildrenEdit(text, *rebuild.node, children, style))
            patch.Splice(edit->begin, edit->end, edit->text);
        ++outcome.rebuilt;
    }
    outcome.text = patch.Result();
    return outcome;
}

}  // namespace

int RunCollidersCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string file;
    bool check = false;
    for (const std::string& arg : args) {
        if (arg == "--check") {
            // Options may stand before or after FILE. A lone "-" counts as a file name, and an
            // empty argument is refused like a second FILE.
            check = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            err << "tidyplot-author: colliders: unknown option '" << arg << "'; " << kUsage << "\n";
            return 2;
        } else if (file.empty() && !arg.empty()) {
            file = arg;
        } else {
            err << "tidyplot-author: colliders: one FILE only; " << kUsage << "\n";
            return 2;
        }
    }
    if (file.empty()) {
        err << "tidyplot-author: colliders: no FILE given; " << kUsage << "\n";
        return 2;
    }

    std::string text;
    try {
        const std::optional<std::string> read = eng::ReadTextFile(file, 64u << 20);
        if (!read) {
            err << file << ": no such file\n";
            return 2;
        }
        text = *read;
    } catch (const std::exception& e) {
        err << file << ": cannot read it: " << e.what() << "\n";
        return 2;
    }

    const auto [root, contentPath] = ContentRootOf(file);
    Outcome outcome;
    // Problem derives from std::exception, so the general handler has to stand last or the place
    // in the file would be lost from the message.
    try {
        ContentScope scope(root);
        outcome = Rebuilt(file, text, contentPath, err);
    } catch (const eng::ContentError& e) {
        // The builder names the file as the content folder knows it; FILE is what the user typed.
        err << (e.file() == contentPath ? file : e.file()) << ": " << (e.place().empty() ? "/" : e.place())
            << ": " << e.reason() << "\n";
        return 2;
    } catch (const Problem& e) {
        err << file << ": " << (e.pointer.empty() ? "/" : e.pointer) << ": " << e.what() << "\n";
        return 2;
    } catch (const std::exception& e) {
        err << file << ": /: " << e.what() << "\n";
        return 2;
    }

    // Compares the whole text byte by byte, so a second run on a file just rebuilt is expected to
    // end here and leave it untouched.
    if (outcome.text == text) {
        out << file << ": colliders up to date\n";
        return 0;
    }
    // Only reports: with --check the run ends before the write below.
    if (check) {
        err << file << ": colliders out of date; run: tidyplot-author colliders " << file << "\n";
        return 1;
    }
    try {
        eng::WriteTextFileAtomic(file, outcome.text);
    } catch (const std::exception& e) {
        err << file << ": cannot write it: " << e.what() << "\n";
        return 2;
    }
    // Counts every object whose creators ran, including those whose children came out the same as
    // before.
    out << file << ": rebuilt the colliders of " << outcome.rebuilt << " object"
        << (outcome.rebuilt == 1 ? "" : "s") << "\n";
    return 0;
}
