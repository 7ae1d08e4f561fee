#pragma once
// GPU copies of meshes and textures, made on first use and kept while their source lives.
//
// A mesh is uploaded again when its version changes; a texture uploads only the rectangles
// marked changed since it was last drawn. Entries whose mesh or texture has been released go at
// the end of the frame (Collect), so the GPU memory follows the scene's.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/graphics/mesh.h"
#include "engine/graphics/texture.h"
#include "engine/render/gl.h"

namespace eng {

struct GpuMesh {
    GLuint vao = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLsizei indexCount = 0;
    std::uint64_t version = 0;
    std::weak_ptr<const Mesh> source;
};

class GpuMeshCache {
public:
    GpuMeshCache() = default;
    ~GpuMeshCache();
    GpuMeshCache(const GpuMeshCache&) = delete;
    GpuMeshCache& operator=(const GpuMeshCache&) = delete;

    // Binds nothing; the caller binds the returned vertex array.
    const GpuMesh& Get(const std::shared_ptr<const Mesh>& mesh);
    void Collect();
    std::size_t size() const { return meshes_.size(); }

private:
    std::unordered_map<std::uint64_t, GpuMesh> meshes_;
};

class GpuTextureCache {
public:
    GpuTextureCache();
    ~GpuTextureCache();
    GpuTextureCache(const GpuTextureCache&) = delete;
    GpuTextureCache& operator=(const GpuTextureCache&) = delete;

    // The texture's GL name, its changes uploaded; a 1 x 1 white texture for nullptr.
    GLuint Get(const std::shared_ptr<Texture>& texture);
    GLuint white() const { return white_; }
    void Collect();
    // Pixels uploaded so far (the renderer reports each frame's share).
    std::uint64_t uploadedPixels() const { return uploadedPixels_; }

private:
    struct Entry {
        GLuint name = 0;
        std::weak_ptr<Texture> source;
    };
    void Upload(Texture& texture, const PixelRect& rect);

    GLuint white_ = 0;
    std::unordered_map<std::uint64_t, Entry> textures_;
    std::uint64_t uploadedPixels_ = 0;
};

}  // namespace eng
