#include "engine/content/content_check.h"

#include <algorithm>
#include <limits>
#include <set>
#include <string_view>
#include <utility>

#include "engine/content/node_reader.h"
#include "engine/content/registry.h"
#include "engine/content/resources.h"
#include "engine/content/template_builder.h"

namespace eng {
namespace {

using Count = std::size_t;

// Sums that a hostile file (includes doubling at each level) cannot overflow.
Count SaturatingAdd(Count a, Count b) {
    // The test is a + b > max rearranged so that it cannot wrap itself. With 8-bit values, 200 +
    // 100 is caught because 200 > 255 - 100, and gives 255.
    return a > std::numeric_limits<Count>::max() - b ? std::numeric_limits<Count>::max() : a + b;
}

}  // namespace

// What TemplateBuilder's limits need to know of a file, summed over its includes.
struct ContentCheck::Totals {
    int height = 0;        // deepest nesting, the root being 1 and an include adding a level
    int includeDepth = 1;  // longest chain of files, this one included
    Count objects = 0;
    Count components = 0;
};

// The result for one template path, kept as long as the check, so a template included ten times is
// read once.
struct ContentCheck::FileState {
    bool done = false;
    const OutlineNode* root = nullptr;  // nullptr while being checked or when unreadable
    Totals totals;
};

// The file being checked: its reference requests wait until its whole outline is known.
struct ContentCheck::FileCheck {
    std::string path;
    bool scene = false;
    std::vector<const OutlineNode*> roots;  // the scene's roots, or the template's root
    std::vector<std::pair<ReferenceRequest, LoadContext>> references;
    Totals totals;
    bool objectsReported = false;
    bool componentsReported = false;
};

// Defined here because the nested structs are complete only in this file, and destroying the
// owning pointers to them needs the full type.
ContentCheck::ContentCheck() = default;
ContentCheck::~ContentCheck() = default;

void ContentCheck::Report(const ContentError& error) {
    // Errors with identical text count as one fault, so meeting the same one along two routes
    // lists it once.
    if (reported_.insert(error.what()).second) errors_.push_back(error);
}

void ContentCheck::Report(const std::string& file, const std::string& place, const std::string& reason) {
    Report(ContentError(file, place, reason));
}

// For component types only, as the cast is unchecked. The object is kept as long as the check
// because outline nodes hold bare pointers to it.
Component& ContentCheck::FreshStandIn(const TypeInfo& info) {
    freshStandIns_.push_back(info.create());
    return static_cast<Component&>(*freshStandIns_.back());
}

OutlineNode& ContentCheck::NewNode() {
    // Each node has its own allocation, so the pointers between nodes stay valid while this vector
    // grows.
    nodes_.push_back(std::make_unique<OutlineNode>());
    return *nodes_.back();
}

// One object serves all entries of a type that has no rule between fields, and each load writes
// over it. Its type can be relied on afterwards, its field values cannot.
Component& ContentCheck::StandIn(const TypeInfo& info) {
    auto& owned = standIns_[&info];
    if (!owned) owned = info.create();
    return static_cast<Component&>(*owned);
}

const OutlineNode* ContentCheck::CheckTemplate(const std::string& path, const LoadContext& from) {
    // Holds back the queues until this check is over; Drain does nothing while the counter is
    // above zero.
    ++draining_;
    const OutlineNode* root = nullptr;
    try {
        if (!Resources::Exists(path)) {
            // The result is dropped, so the call matters only if it throws; that error then takes
            // the place of the general one below.
            Resources::FullPath(path, from);
            from.Fail("template file '" + path + "' does not exist");
        }
        root = EnsureTemplate(path).root;
    } catch (const ContentError& e) {
        Report(e);
    }
    --draining_;
    Drain();
    return root;
}

ContentCheck::FileState& ContentCheck::EnsureTemplate(const std::string& path) {
    // The entry goes in before the file is read. An unreadable file therefore keeps an entry with
    // no root, is not read again, and makes the nodes that include it incomplete.
    auto [it, added] = templates_.emplace(path, nullptr);
    if (!added) return *it->second;
    it->second = std::make_unique<FileState>();
    // The state lives behind a pointer, so this reference survives the entries that nested
    // includes add to the map.
    FileState& state = *it->second;
    ++templateCount_;

    FileCheck file;
    file.path = path;
    const nlohmann::json* json = nullptr;
    try {
        json = &Resources::ReadJson(path);
    } catch (const ContentError& e) {
        Report(e);
    }
    if (json != nullptr) {
        includeStack_.push_back(path);
        // Reference adds its requests to the last file on this stack, so those of an included file
        // are judged from that file's root and not from the includer's.
        files_.push_back(&file);
        const OutlineNode* root = CheckNode(*json, LoadContext{path, "", nullptr, nullptr, this}, 1, file);
        // These pops are not guarded: CheckNode must report its own ContentErrors, since one that
        // escaped would leave both stacks out of step.
        files_.pop_back();
        includeStack_.pop_back();
        file.roots.push_back(root);
        JudgeReferences(file);
        state.root = root;
    }
    state.totals = file.totals;
    state.done = true;
    return state;
}

void ContentCheck::CheckScene(const std::string& path) {
    ++draining_;
    ++sceneCount_;
    FileCheck file;
    file.path = path;
    file.scene = true;
    try {
        const nlohmann::json& scene = Resources::ReadJson(path);
        LoadContext ctx{path, "", nullptr, nullptr, this};
        if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array()) {
            ctx.Fail("a scene file is an object with an \"objects\" array");
        }
        for (const auto& [key, value] : scene.items()) {
            // Reported rather than thrown, so a stray key does not keep the scene's objects from
            // being checked.
            if (key != "objects") Report(path, "/" + key, "unknown key '" + key + "' of a scene file");
        }
        includeStack_.push_back(path);
        files_.push_back(&file);
        const auto& nodes = scene["objects"];
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            file.roots.push_back(CheckNode(nodes[i], ctx.At("objects").At(i), 1, file));
        }
        files_.pop_back();
        includeStack_.pop_back();
        JudgeReferences(file);
    } catch (const ContentError& e) {
        Report(e);
    }
    --draining_;
    Drain();
}

// Builds the outline of one node and adds its share to the file's totals. It returns a node even
// after a fault, with complete cleared, so that later steps know a missing name, child or
// component may be due to a fault already reported.
OutlineNode* ContentCheck::CheckNode(const nlohmann::json& node, const LoadContext& ctx, int depth,
                                     FileCheck& file) {
    using namespace content_detail;
    OutlineNode& out = NewNode();
    // Raised before the depth test, so a file that nests too deep ends with a height above the
    // limit. Its includers read that as already reported.
    file.totals.height = std::max(file.totals.height, depth);
    try {
        if (!node.is_object()) ctx.Fail("an object node is a JSON object");
        if (depth > TemplateBuilder::kMaxDepth) {
            ctx.Fail("objects nest more than " + std::to_string(TemplateBuilder::kMaxDepth) + " deep");
        }
        CheckNodeShape(node, ctx);
    } catch (const ContentError& e) {
        Report(e);
        out.complete = false;
        return &out;
    }

    if (node.contains("template")) {
        try {
            LoadContext at = ctx.At("template");
            const std::string path = IncludePath(node, ctx);
            if (std::find(includeStack_.begin(), includeStack_.end(), path) != includeStack_.end()) {
                at.Fail("template '" + path + "' includes itself");
            }
            // The stack also counts the file being read, so with a limit of 2 this trips at three
            // files on the stack, not two.
            if (includeStack_.size() > static_cast<std::size_t>(TemplateBuilder::kMaxIncludeDepth)) {
                at.Fail("templates include each other more than " +
                        std::to_string(TemplateBuilder::kMaxIncludeDepth) + " deep");
            }
            if (!Resources::Exists(path)) {
                Resources::FullPath(path, at);
                at.Fail("template file '" + path + "' does not exist");
            }
            const FileState& included = EnsureTemplate(path);
            if (included.root == nullptr) {
                out.complete = false;
            } else {
                // Only this node's lists are copied; the children themselves are shared with the
                // template. What the including node adds below goes into the copies and leaves the
                // template's outline as it was.
                out.name = included.root->name;
                out.components = included.root->components;
                out.children = included.root->children;
                out.complete = included.root->complete;
            }
            // An include at depth 3 of a file 4 high reaches level 7. The second condition limits
            // the error to an excess that this include causes.
            const Totals& sub = included.totals;
            // The included root is one level below the include node, as when building.
            if (depth + sub.height > TemplateBuilder::kMaxDepth && sub.height <= TemplateBuilder::kMaxDepth) {
                // Throwing here also skips the sums below, so the totals of a refused include are
                // not added.
                ctx.Fail("objects nest more than " + std::to_string(TemplateBuilder::kMaxDepth) +
                         " deep through '" + path + "'");
            }
            file.totals.height = std::max(file.totals.height, depth + sub.height);
            file.totals.includeDepth = std::max(file.totals.includeDepth, sub.includeDepth + 1);
            file.totals.objects = SaturatingAdd(file.totals.objects, sub.objects);
            file.totals.components = SaturatingAdd(file.totals.components, sub.components);
        } catch (const ContentError& e) {
            Report(e);
            out.complete = false;
        }
    } else {
        // An include node takes a level but is no object of its own: including a file of 5 objects
        // adds 5, not 6, as the included root is already among them.
        file.totals.objects = SaturatingAdd(file.totals.objects, 1);
        out.name = "SceneObject";
    }
    if (file.totals.objects > TemplateBuilder::kMaxObjects && !file.objectsReported) {
        file.objectsReported = true;
        Report(ctx.file, ctx.place,
               "more than " + std::to_string(TemplateBuilder::kMaxObjects) +
                   " objects in one template or scene");
    }

    // The copy serves the rest of this node, so whatever the header reader changes in it reaches
    // the components and children here but not the node's siblings.
    LoadContext local = ctx;
    try {
        NodeHeader header = ReadNodeHeader(node, local);
        // A name on the including node replaces that of the included root; without one the
        // included name stays.
        if (header.name) out.name = std::move(*header.name);
    } catch (const ContentError& e) {
        Report(e);
        out.complete = false;
    }
    CheckComponents(node, local, out, file);
    try {
        if (const nlohmann::json* children = ChildList(node, local)) {
            LoadContext at = local.At("children");
            for (std::size_t i = 0; i < children->size(); ++i) {
                // Own children come after the included ones. The order counts, because path
                // searches take the first match.
                out.children.push_back(CheckNode((*children)[i], at.At(i), depth + 1, file));
            }
        }
    } catch (const ContentError& e) {
        Report(e);
        out.complete = false;
    }
    return &out;
}

void ContentCheck::CheckComponents(const nlohmann::json& node, const LoadContext& ctx, OutlineNode& out,
                                   FileCheck& file) {
    const nlohmann::json* components = nullptr;
    try {
        components = content_detail::ComponentList(node, ctx);
    } catch (const ContentError& e) {
        Report(e);
        out.complete = false;
    }
    if (components == nullptr) return;
    LoadContext at = ctx.At("components");
    for (std::size_t i = 0; i < components->size(); ++i) {
        file.totals.components = SaturatingAdd(file.totals.components, 1);
        // The try block sits inside the loop, so a faulty entry does not keep the ones after it
        // from being checked.
        try {
            const LoadContext entryCtx = at.At(i);
            // With a limit of 3, the fourth entry raises the error and is itself skipped; the
            // fifth is checked as usual, because the flag lets the error through once per file.
            if (file.totals.components > TemplateBuilder::kMaxComponents && !file.componentsReported) {
                file.componentsReported = true;
                entryCtx.Fail("more than " + std::to_string(TemplateBuilder::kMaxComponents) +
                              " components in one template or scene");
            }
            const TypeInfo& info = content_detail::ComponentType((*components)[i], entryCtx);
            // A rule between fields reads them all: it gets a stand-in of its own, so that no
            // field of an earlier entry stands in for one this entry lacks.
            Component& standIn = info.check ? FreshStandIn(info) : StandIn(info);
            // The component counts as present even when a field fails: a reference to it is
            // then not a second fault.
            out.components.push_back(&standIn);
            // Besides finding bad values, this load is what makes fields announce the templates,
            // assets and references they name.
            content_detail::LoadComponentFields(info, standIn, (*components)[i], entryCtx);
        } catch (const ContentError& e) {
            Report(e);
        }
    }
}

namespace {

struct Found {
    const OutlineNode* node = nullptr;
    bool uncertain = false;  // the search passed a part that did not load
    // (node, offset of the rest of the path) pairs already searched in vain. Outlines share
    // included files, so without this a path through many objects of one name, repeated by
    // includes, is tried once for every way down to them.
    std::set<std::pair<const OutlineNode*, std::size_t>> tried;
};

// As Transform::Find: the first child of that name under which the rest of the path resolves.
// `path` from `offset` on is what is left to find below `node`.
void FindUnder(const OutlineNode& node, const std::string& path, std::size_t offset, Found& found) {
    if (!found.tried.emplace(&node, offset).second) return;
    if (!node.complete) found.uncertain = true;
    // Cuts out one step of the path: for "Panels/Menu/Icon" at offset 7 the slash is at 11, the
    // head is "Menu" and the search goes on from offset 12.
    const std::size_t slash = path.find('/', offset);
    const std::string_view head = std::string_view(path).substr(
        offset, slash == std::string::npos ? std::string::npos : slash - offset);
    for (const OutlineNode* child : node.children) {
        if (!child->complete) found.uncertain = true;  // its name may not have loaded
        if (child->name != head) continue;
        if (slash == std::string::npos) {
            found.node = child;
            return;
        }
        // A dead end is not final. If two children are called "Menu" and only the second holds
        // "Icon", the first call finds nothing and the loop moves on.
        FindUnder(*child, path, slash + 1, found);
        if (found.node != nullptr) return;
    }
}

}  // namespace

// Resolves the waiting requests of one file: first the object, then the component on it. Must run
// after the outline is finished, since a path may name an object that comes later in the file.
void ContentCheck::JudgeReferences(FileCheck& file) {
    for (auto& entry : file.references) {
        // Named, not bound: clang 14 cannot capture a structured binding.
        const ReferenceRequest& request = entry.first;
        const LoadContext& at = entry.second;
        Found found;
        const std::string& path = request.path;
        if (file.scene) {
            // Scene paths start with a root's name.
            const std::size_t slash = path.find('/');
            // Without a slash the length is npos, which makes the head the whole path.
            const std::string head = path.substr(0, slash);
            for (const OutlineNode* root : file.roots) {
                if (!root->complete) found.uncertain = true;
                if (root->name != head) continue;
                if (slash == std::string::npos) {
                    found.node = root;
                    break;
                }
                FindUnder(*root, path, slash + 1, found);
                if (found.node != nullptr) break;
            }
        } else if (!file.roots.empty()) {
            const OutlineNode* root = file.roots.front();
            if (path == "." || path.empty()) {
                found.node = root;
            } else {
                FindUnder(*root, path, 0, found);
            }
        }
        if (found.node == nullptr) {
            // A search that passed an incomplete node stays silent: the object may belong to the
            // part that failed, and that failure is already reported.
            if (!found.uncertain) Report(at.file, at.place, "path '" + path + "' resolves to no object");
            continue;
        }
        // A request without a test asks only for an object, so finding one is enough.
        if (!request.accepts) continue;
        const auto& components = found.node->components;
        const bool has = std::any_of(components.begin(), components.end(),
                                     [&request](const Component* c) { return request.accepts(*c); });
        if (!has && found.node->complete)
            Report(at.file, at.place, "'" + path + "' has no " + request.componentName + " component");
    }
    file.references.clear();
}

void ContentCheck::Template(const std::string& path, const LoadContext& /*at*/) {
    // Queued, not checked on the spot: by the time Drain reads it the include stack is empty, so a
    // template whose field names itself is not taken for an include cycle. A path may be queued
    // twice; Drain skips the repeat.
    if (templates_.count(path) == 0) pendingTemplates_.push_back(path);
}

void ContentCheck::Asset(const std::string& path, const LoadContext& /*at*/) {
    if (assetsChecked_.count(path) == 0) pendingAssets_.push_back(path);
}

void ContentCheck::Reference(ReferenceRequest request, const LoadContext& at) {
    // Asset files hold no scene references; loading them already refused any.
    if (files_.empty()) return;
    files_.back()->references.emplace_back(std::move(request), at);
}

void ContentCheck::CheckAsset(const std::string& path, const LoadContext& from) {
    ++draining_;
    if (assetsChecked_.count(path) == 0) {
        try {
            Resources::Load<eng::Asset>(path, from);
            WalkAsset(path);
        } catch (const ContentError& e) {
            // Remembers the failure so the asset is not loaded again. If the walk failed instead,
            // the path is already present and this changes nothing.
            assetsChecked_.emplace(path, false);
            Report(e);
        }
    }
    --draining_;
    Drain();
}

// The asset loaded; its fields are read again into a stand-in, this time noting what they
// reach (the cached asset was loaded without a check watching).
void ContentCheck::WalkAsset(const std::string& path) {
    // Marked before its fields are read, so assets that name each other in a circle are not queued
    // again.
    if (!assetsChecked_.emplace(path, true).second) return;
    const nlohmann::json& j = Resources::ReadJson(path);
    // The type key is read untested, so a path may come here only after its asset has loaded.
    const TypeInfo* info = Registry::Instance().Find(j["type"].get<std::string>());
    if (info == nullptr) return;
    auto& standIn = standIns_[info];
    if (!standIn) standIn = info->create();
    const LoadContext ctx{path, "", nullptr, nullptr, this};
    for (const auto& [key, value] : j.items()) {
        const FieldInfo* field = info->FindField(key);
        if (field == nullptr) continue;
        LoadContext at = ctx.At(key);
        field->load(*standIn, value, at);
    }
}

// Works off both queues, including what is added along the way. Only the outermost caller gets
// past the counter; raising it again keeps a check started from inside the loop from draining the
// same queues.
void ContentCheck::Drain() {
    if (draining_ > 0) return;
    ++draining_;
    // In the order they were named; assets first, as they may name more templates.
    std::size_t nextAsset = 0;
    // Positions rather than iterators, because the walks below append to these vectors and may
    // move their storage.
    std::size_t nextTemplate = 0;
    while (nextAsset < pendingAssets_.size() || nextTemplate < pendingTemplates_.size()) {
        if (nextAsset < pendingAssets_.size()) {
            // Copied for the same reason: a reference into the vector could dangle once WalkAsset
            // queues another asset.
            const std::string path = pendingAssets_[nextAsset++];
            if (assetsChecked_.count(path) != 0) continue;
            try {
                WalkAsset(path);
            } catch (const ContentError& e) {
                Report(e);
            }
            // Back to the top, so assets go first again: with asset A and template T waiting, a
            // template U named by A is checked after T.
            continue;
        }
        const std::string path = pendingTemplates_[nextTemplate++];
        if (templates_.count(path) != 0) continue;
        try {
            EnsureTemplate(path);
        } catch (const ContentError& e) {
            Report(e);
        }
    }
    pendingAssets_.clear();
    pendingTemplates_.clear();
    --draining_;
}

}  // namespace eng
