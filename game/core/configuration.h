#pragma once
// Configuration assets: data assets authored in content/_Configuration/, one file per class and
// named after it, each loaded by its class's static accessor on first use and cached.
//
//   GameplayConfiguration::instance()->minimumProgressToTaskDone
//
// instance() returns a weak reference: when the asset is missing it is empty, and reading a
// field through it raises an error that the frame loop logs. A file that does not load throws
// eng::ContentError (file, place, reason); the executable loads every configuration at start-up,
// so that such a file stops the game with one clear line before play begins.
#include <string>
#include <typeinfo>

#include "engine/content/asset.h"
#include "engine/content/registry.h"
#include "engine/content/resources.h"

class Configuration : public eng::Asset {
public:
    static constexpr const char* kFolder = "_Configuration";

    // The asset of type T, in the configuration folder's file named after the type
    // ("_Configuration/GUIConfiguration.json"), or nullptr when there is no such file. Other
    // files of the folder are never read: they are not configuration.
    template <typename T>
    static T* Load() {
        const std::string path = FilePathFor(eng::RegisteredTypeName<T>());
        return eng::Resources::Exists(path) ? eng::Resources::Load<T>(path) : nullptr;
    }
    static std::string FilePathFor(const std::string& typeName) {
        return std::string(kFolder) + "/" + typeName + ".json";
    }
    // The configuration asset of exactly `type` (a type known only at run time), or nullptr.
    static Configuration* Load(const std::type_info& type);

    // Our resources load synchronously: the request is complete when returned.
    struct LoadRequest {
        std::string path;  // "_Configuration/" + the type name without "Configuration"
        bool isDone = true;
        eng::Asset* asset = nullptr;
    };
    template <typename T>
    static LoadRequest LoadAsync() {
        return LoadAsyncByName(eng::RegisteredTypeName<T>(), typeid(T));
    }

    static std::string AsyncPathFor(const std::string& typeName);

private:
    static LoadRequest LoadAsyncByName(const std::string& typeName, const std::type_info& type);
};

// The cached-instance accessor each concrete configuration class shares.
template <typename T>
class ConfigurationAsset : public Configuration {
public:
    static eng::Ref<T> instance() {
        if (!_instance) _instance = eng::Ref<T>(Configuration::Load<T>());
        return _instance;
    }
    static void SetInstance(const eng::Ref<T>& value) { _instance = value; }

protected:
    static inline eng::Ref<T> _instance;
};
