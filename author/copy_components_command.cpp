/*
 * Adds physics components to a template by running the game's own copy on objects built in memory,
 * then putting only the difference into the file's JSON text. The order matters: the tree is
 * built, the component count of each object is noted, the copy runs, and whatever lies beyond the
 * old count becomes a JSON entry. Each entry goes two ways, as text into a JsonTextPatch and as a
 * value into a copy of the parsed document. The file is written only when the patched text parses
 * to that same document.
 */
#include "author/copy_components_command.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>

#include "author/content_session.h"
#include "author/json_text_patch.h"
#include "engine/content/content_error.h"
#include "engine/content/resources.h"
#include "engine/content/template_builder.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/platform/file_system.h"
#include "game/authoring/copy_components_by_go_name.h"

namespace {

struct Options {
    std::string file;
    std::string from;
    std::string to;
    std::string source;  // another template holding the --from rig; empty: FILE itself
    std::string content;
    bool box = false;
    bool capsule = false;
    bool body = false;
    bool hinge = false;
};

Options Parse(const std::vector<std::string>& args) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Steps i onto the value, so the loop's own increment then passes it: with --from at index
        // 1, it returns args[2] and leaves i at 2. The value is taken as it stands, even when it
        // begins with dashes.
        const auto value = [&]() -> std::string {
            if (i + 1 >= args.size() || args[i + 1].empty())
                throw std::invalid_argument(a + " needs a value");
            return args[++i];
        };
        if (a == "--from") {
            o.from = value();
        } else if (a == "--to") {
            o.to = value();
        } else if (a == "--source") {
            o.source = value();
        } else if (a == "--content") {
            o.content = value();
        } else if (a == "--box") {
            o.box = true;
        } else if (a == "--capsule") {
            o.capsule = true;
        } else if (a == "--body") {
            o.body = true;
        } else if (a == "--hinge") {
            o.hinge = true;
        } else if (a.rfind("--", 0) == 0 || !o.file.empty()) {
            throw std::invalid_argument("unknown argument '" + a + "' of copy-components");
        } else {
            o.file = a;
        }
    }
    if (o.file.empty()) throw std::invalid_argument("copy-components needs a template file");
    if (o.from.empty() || o.to.empty())
        throw std::invalid_argument("copy-components needs --from PATH and --to PATH");
    if (!o.box && !o.capsule && !o.body && !o.hinge)
        throw std::invalid_argument(
            "copy-components needs at least one of --box, --capsule, --body, --hinge");
    std::error_code error;
    if (!std::filesystem::is_regular_file(o.file, error))
        throw std::invalid_argument("'" + o.file + "' is not a file");
    return o;
}

// The shortest decimal text that reads back as the same float.
std::string Number(float v) {
    // As few digits as read back exactly, without an exponent where more digits avoid one
    // (-30, not -3e+01).
    std::string first;
    // Nine significant digits are enough for any float to read back exactly. For -30 one digit
    // gives -3e+01, which is kept in first, and two give -30, which is returned; for 1e-7 every
    // precision has an exponent, so the shortest, 1e-07, is the result.
    for (int digits = 1; digits <= 9; ++digits) {
        char text[32];
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(v));
        if (std::strtof(text, nullptr) != v) continue;
        if (std::string(text).find('e') == std::string::npos) return text;
        if (first.empty()) first = text;
    }
    return first;
}

std::string Vector(const glm::vec3& v) {
    return "[" + Number(v.x) + ", " + Number(v.y) + ", " + Number(v.z) + "]";
}

// Returns null when the path names no object, which callers must test. The path starts below the
// root, so the root's own name is not part of it.
eng::SceneObject* Resolve(eng::SceneObject& root, const std::string& path) {
    if (path == "." || path.empty()) return &root;
    eng::Transform* found = root.transform().Find(path);
    return found != nullptr ? &found->object() : nullptr;
}

// The path from the template's root to `object`, as a reference field holds it.
std::string PathTo(eng::SceneObject& root, const eng::SceneObject& object) {
    std::string path;
    // Climbs from the object and puts each name in front: for Hand under Arm under the root, the
    // path grows from Hand to Arm/Hand. An object outside this tree runs out of parents first and
    // gets an empty path.
    for (const eng::Transform* t = &object.transform(); t != &root.transform(); t = t->parent()) {
        if (t == nullptr) return "";
        path = t->object().name() + (path.empty() ? "" : "/" + path);
    }
    return path.empty() ? "." : path;
}

// A component the copy added, as the file will hold it: its type and the fields the copy set.
std::string Entry(eng::SceneObject& root, const eng::Component& added) {
    if (const auto* box = dynamic_cast<const eng::BoxCollider*>(&added)) {
        return R"({ "type": "BoxCollider", "size": )" + Vector(box->size) + R"(, "center": )" +
               Vector(box->center) + " }";
    }
    if (const auto* capsule = dynamic_cast<const eng::CapsuleCollider*>(&added)) {
        return R"({ "type": "CapsuleCollider", "radius": )" + Number(capsule->radius) + R"(, "center": )" +
               Vector(capsule->center) + R"(, "height": )" + Number(capsule->height) + R"(, "direction": )" +
               std::to_string(capsule->direction) + " }";
    }
    if (const auto* body = dynamic_cast<const eng::RigidBody*>(&added)) {
        return std::string(R"({ "type": "RigidBody", "kinematic": )") + (body->kinematic ? "true" : "false") +
               " }";
    }
    // The reference cast throws std::bad_cast for a component of some fifth type, so nothing is
    // written under a wrong type name.
    const auto& hinge = dynamic_cast<const eng::HingeJoint&>(added);
    std::string text = R"({ "type": "HingeJoint")";
    if (hinge.attachedBody) {
        const std::string path = PathTo(root, hinge.attachedBody->object());
        // A path is only usable if it leads back to the same body: with two siblings named Arm,
        // the path of the second resolves to the first. A body outside the tree has an empty path,
        // which resolves to the root, so it is refused here too.
        if (Resolve(root, path) != &hinge.attachedBody->object()) {
            throw eng::ContentError("", "",
                                    "the connected body at '" + path +
                                        "' cannot be named: another object of that path comes first");
        }
        text += R"(, "attachedBody": ")" + path + "\"";
    }
    text += std::string(R"(, "autoAttachedAnchor": true, "axis": )") + Vector(hinge.axis) +
            R"(, "limited": )" + (hinge.limited ? "true" : "false") + R"(, "limits": { "min": )" +
            Number(hinge.limits.min) + R"(, "max": )" + Number(hinge.limits.max) + R"(, "bounciness": )" +
            Number(hinge.limits.bounciness) + " } }";
    return text;
}

// Which node of the file each object was built from. An include node stands for the included
// root; its own children come after the included file's. Objects that only an included file
// describes have no node here.
void MapNodes(const nlohmann::json& node, const std::string& pointer, eng::SceneObject& object,
              std::map<const eng::SceneObject*, std::string>& nodes) {
    nodes[&object] = pointer;
    if (!node.contains("children")) return;
    const auto& children = node["children"];
    const auto kids = object.transform().children();
    // Skips the children that came from an included file. With three of those and two listed here,
    // kids holds five and offset is 3, so children[0] pairs with kids[3]; without an include it is
    // 0. The object must have at least as many children as the node lists, since this unsigned
    // subtraction would wrap.
    const std::size_t offset = kids.size() - children.size();
    for (std::size_t i = 0; i < children.size(); ++i) {
        MapNodes(children[i], pointer + "/children/" + std::to_string(i), kids[offset + i]->object(), nodes);
    }
}

// The file's path inside the session's content folder; a file outside it is refused.
std::string ContentRelative(const author::ContentSession& session, const std::string& file) {
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(file, error).lexically_normal();
    const std::string relative = full.lexically_relative(session.folder()).generic_string();
    if (relative.empty() || relative.rfind("..", 0) == 0)
        throw std::invalid_argument("'" + file + "' lies outside the content folder " + session.folder());
    return relative;
}

}  // namespace

// Returns 0 when the file was written or had nothing to gain, and 1 when content, the read-back
// test or writing fails. Unusable arguments leave as std::invalid_argument for the caller to
// catch.
int RunCopyComponentsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const Options o = Parse(args);
    const std::string folder = o.content.empty() ? author::ContentFolderOf(o.file) : o.content;
    author::ContentSession session(folder);
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(o.file, error).lexically_normal();
    const std::string relative = ContentRelative(session, o.file);

    eng::ScopedLogSink log([&out, &err](eng::LogLevel level, const std::string& text) {
        (level == eng::LogLevel::Message ? out : err) << text << '\n';
    });
    // Must outlive root, to and the maps below, which hold plain pointers and references to its
    // objects.
    eng::BuiltTree tree;
    try {
        tree = eng::TemplateBuilder(session.world()).BuildTemplate(relative);
    } catch (const eng::ContentError& e) {
        err << e.what() << '\n';
        return 1;
    }
    eng::SceneObject& root = *tree.root;
    // A rig's physics can be authored once in a template of its own and copied from there.
    eng::BuiltTree sourceTree;
    std::string sourceRelative = relative;
    if (!o.source.empty()) {
        sourceRelative = ContentRelative(session, o.source);
        try {
            sourceTree = eng::TemplateBuilder(session.world()).BuildTemplate(sourceRelative);
        } catch (const eng::ContentError& e) {
            err << e.what() << '\n';
            return 1;
        }
    }
    eng::SceneObject* from = Resolve(o.source.empty() ? root : *sourceTree.root, o.from);
    eng::SceneObject* to = Resolve(root, o.to);
    if (from == nullptr) throw std::invalid_argument("no object at '" + o.from + "' in " + sourceRelative);
    if (to == nullptr) throw std::invalid_argument("no object at '" + o.to + "' in " + relative);

    // Has to be filled before the copy runs, because an addition is recognised only by its index:
    // an object that had 2 components and now has 4 gained those at 2 and 3. This relies on new
    // components being appended to the end of the list.
    std::map<const eng::SceneObject*, std::size_t> before;
    for (const auto& object : tree.objects) before[object.get()] = object->components().size();

    CopyComponentsByGOName copier;
    copier.fromGO = eng::Ref<eng::SceneObject>(*from);
    copier.toGO = eng::Ref<eng::SceneObject>(*to);
    copier.copyBoxColl = o.box;
    copier.copyCapsuleColl = o.capsule;
    copier.copyRigidbody = o.body;
    copier.copyHingeJoint = o.hinge;
    copier.CopyComponents();

    const nlohmann::json& original = eng::Resources::ReadJson(relative);
    std::map<const eng::SceneObject*, std::string> nodes;
    MapNodes(original, "", root, nodes);
    const std::optional<std::string> text = eng::ReadTextFile(full.string());
    author::JsonTextPatch patch(text.value_or(""));
    // Built separately from the text edits so that the two can be checked against each other.
    // Objects compare by keys and values, so layout and key order play no part.
    nlohmann::json expected = original;
    std::size_t added = 0;
    std::size_t objects = 0;
    try {
        for (const auto& object : tree.objects) {
            const auto& components = object->components();
            if (components.size() == before[object.get()]) continue;
            const auto node = nodes.find(object.get());
            if (node == nodes.end()) {
                throw eng::ContentError(relative, "",
                                        "'" + PathTo(root, *object) +
                                            "' comes from an included template: copy into that file instead");
            }
            std::vector<std::string> items;
            for (std::size_t i = before[object.get()]; i < components.size(); ++i) {
                items.push_back(Entry(root, *components[i]));
                // A node without a components member gets a null here, which push_back turns into
                // an array, just as the patch adds the missing member to the text.
                expected[nlohmann::json::json_pointer(node->second)]["components"].push_back(
                    nlohmann::json::parse(items.back()));
            }
            // Only queues the edit, so a failure on a later object still leaves the file
            // untouched.
            patch.AppendToArrayMember(node->second, "components", items);
            added += items.size();
            ++objects;
        }
    } catch (const eng::ContentError& e) {
        // Entry does not know the file and throws with an empty name, so the path is put in front
        // here; an error that names its file is printed as it is.
        err << (e.file().empty() ? relative + ": " + e.reason() : std::string(e.what())) << '\n';
        return 1;
    }
    if (added == 0) {
        out << relative << ": nothing to copy, the file is unchanged\n";
        return 0;
    }
    const std::string result = patch.Result();
    // What is written must read as the old file with the new components and nothing else.
    if (nlohmann::json::parse(result, nullptr, false) != expected) {
        err << relative << ": the edited text does not read back as intended; the file is unchanged\n";
        return 1;
    }
    try {
        eng::WriteTextFileAtomic(full.string(), result);
    } catch (const std::exception& e) {
        err << relative << ": " << e.what() << '\n';
        return 1;
    }
    out << relative << ": added " << added << " components to " << objects << " objects\n";
    return 0;
}
