#pragma once
// Checks content files without building them: every template, scene and asset a start reaches
// is read once and refused for the same reasons, in the same words, as building it would
// (TemplateBuilder, Resources), but no object is made.
//
// What is reached: the includes of a template ("template"), the template fields of components
// and assets (TemplateRef, alone, in lists or in records), and the asset fields (Ref<A>); each
// file is checked once however often it is reached, so a check costs one pass over the files.
// Reference fields are judged against an outline of the file's tree (names, components,
// children; included files' outlines shared), and the limits of TemplateBuilder (nesting,
// include depth, objects and components of one build) are summed from the files' outlines.
//
// Errors are collected, not thrown: each is one line (file, JSON pointer, reason), at most one
// per component or node, and an error inside an included file is reported once, in that file.
// A reference that passes through a part that failed to load is not judged, so one fault gives
// one line rather than a cascade.
//
// Runs in the current World (World::Current()): files and assets are read through its resource
// cache, so what the check read is not read again when play builds it.
#include <cstddef>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/content/content_error.h"
#include "engine/content/load_context.h"
#include "engine/scene/component.h"

namespace eng {

class Trackable;
struct TypeInfo;

// One object of a file's tree as the check sees it. Owned by the ContentCheck; an include
// node's children are those of the included file's outline, shared.
struct OutlineNode {
    std::string name;
    std::vector<const Component*> components;  // one stand-in per type, owned by the check
    std::vector<const OutlineNode*> children;
    bool complete = true;  // false when a part of it did not load: it may lack names or components

    template <typename T>
    bool Has() const {
        for (const Component* c : components) {
            if (dynamic_cast<const T*>(c) != nullptr) return true;
        }
        return false;
    }
    // On this object or any below it.
    template <typename T>
    bool HasInTree() const {
        if (Has<T>()) return true;
        for (const OutlineNode* child : children) {
            if (child->HasInTree<T>()) return true;
        }
        return false;
    }
};

class ContentCheck final : private ContentReach {
public:
    ContentCheck();
    ~ContentCheck() override;
    ContentCheck(const ContentCheck&) = delete;
    ContentCheck& operator=(const ContentCheck&) = delete;

    // Checks the file and everything it reaches. `from` names the place that asked, for a file
    // that is missing. Returns the file's outline, or nullptr when it could not be read.
    const OutlineNode* CheckTemplate(const std::string& path, const LoadContext& from);
    void CheckScene(const std::string& path);
    // Loads the asset (Resources::Load) and checks what its fields reach.
    void CheckAsset(const std::string& path, const LoadContext& from);

    // A rule of the caller's that the content breaks: listed with the files' errors.
    void Report(const ContentError& error);

    const std::vector<ContentError>& errors() const { return errors_; }
    std::size_t templateCount() const { return templateCount_; }
    std::size_t sceneCount() const { return sceneCount_; }
    std::size_t assetCount() const { return assetsChecked_.size(); }

private:
    struct FileState;
    struct FileCheck;
    struct Totals;

    // ContentReach: what field codecs report while a file is checked.
    void Template(const std::string& path, const LoadContext& at) override;
    void Asset(const std::string& path, const LoadContext& at) override;
    void Reference(ReferenceRequest request, const LoadContext& at) override;

    FileState& EnsureTemplate(const std::string& path);
    OutlineNode* CheckNode(const nlohmann::json& node, const LoadContext& ctx, int depth, FileCheck& file);
    void CheckComponents(const nlohmann::json& node, const LoadContext& ctx, OutlineNode& out,
                         FileCheck& file);
    void JudgeReferences(FileCheck& file);
    void WalkAsset(const std::string& path);
    void Drain();
    Component& StandIn(const TypeInfo& info);
    Component& FreshStandIn(const TypeInfo& info);
    OutlineNode& NewNode();
    void Report(const std::string& file, const std::string& place, const std::string& reason);

    std::map<std::string, std::unique_ptr<FileState>> templates_;
    std::map<std::string, bool> assetsChecked_;
    std::vector<std::string> includeStack_;
    std::vector<FileCheck*> files_;  // the files being checked, innermost last
    std::vector<std::string> pendingTemplates_;
    std::vector<std::string> pendingAssets_;
    std::map<const TypeInfo*, std::unique_ptr<Trackable>> standIns_;
    std::vector<std::unique_ptr<Trackable>> freshStandIns_;  // one per entry of a type with a rule
    std::vector<std::unique_ptr<OutlineNode>> nodes_;
    std::vector<ContentError> errors_;
    std::set<std::string> reported_;  // error lines already listed
    std::size_t templateCount_ = 0;
    std::size_t sceneCount_ = 0;
    int draining_ = 0;
};

}  // namespace eng
