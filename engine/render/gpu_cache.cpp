/*
 * Mirrors meshes and textures into GL objects, held in maps keyed by the source's id. Get makes or
 * refreshes an entry just before a draw, and Collect deletes the entries whose weak pointer has
 * expired, so the caches never keep a source alive. Every call here, destructors included, needs
 * the GL context current. Uploads change the current bindings, so callers bind what they draw with
 * after Get returns.
 */
#include "engine/render/gpu_cache.h"

#include <cstddef>

namespace eng {
namespace {

// GL ignores the name 0 when deleting, so an entry that was never uploaded can be released too.
// The reset puts vao back to 0, which Get reads as "not uploaded".
void ReleaseMesh(GpuMesh& mesh) {
    glDeleteVertexArrays(1, &mesh.vao);
    glDeleteBuffers(1, &mesh.vertexBuffer);
    glDeleteBuffers(1, &mesh.indexBuffer);
    mesh = {};
}

// The attribute layout is set once per vertex array. It refers to the buffer by name, so later
// uploads may replace the contents, with more or fewer vertices, and leave the layout alone.
void UploadMesh(GpuMesh& gpu, const Mesh& mesh) {
    if (gpu.vao == 0) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vertexBuffer);
        glGenBuffers(1, &gpu.indexBuffer);
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
        // The index buffer binding is stored in the vertex array, so the array must be bound
        // first. GL_ARRAY_BUFFER is not stored there, which is why only that one is bound again in
        // the else branch.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
        const auto stride = static_cast<GLsizei>(sizeof(Vertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(Vertex, uv)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(Vertex, color)));
    } else {
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices().size() * sizeof(Vertex)),
                 mesh.vertices().data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices().size() * sizeof(std::uint32_t)),
                 mesh.indices().data(), GL_STATIC_DRAW);
    // Unbound so that a later index buffer binding elsewhere cannot replace this mesh's own.
    glBindVertexArray(0);
    gpu.indexCount = static_cast<GLsizei>(mesh.indices().size());
    gpu.version = mesh.version();
}

}  // namespace

GpuMeshCache::~GpuMeshCache() {
    for (auto& [id, mesh] : meshes_) ReleaseMesh(mesh);
}

const GpuMesh& GpuMeshCache::Get(const std::shared_ptr<const Mesh>& mesh) {
    GpuMesh& gpu = meshes_[mesh->id()];
    // The vao test catches an entry that `[]` has just inserted: its version is 0, which alone
    // could pass for an up-to-date copy.
    if (gpu.vao == 0 || gpu.version != mesh->version()) {
        UploadMesh(gpu, *mesh);
        gpu.source = mesh;
    }
    return gpu;
}

void GpuMeshCache::Collect() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.source.expired()) {
            ReleaseMesh(it->second);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

GpuTextureCache::GpuTextureCache() {
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // GL's default minifying filter reads mipmaps. With level 0 alone the texture would be
    // incomplete, so the filter has to be set.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GpuTextureCache::~GpuTextureCache() {
    glDeleteTextures(1, &white_);
    for (auto& [id, entry] : textures_) glDeleteTextures(1, &entry.name);
}

// Expects the texture bound on the active unit, with storage already allocated. For a texture 256
// wide and a rectangle at (10, 2), the first byte is (2 * 256 + 10) * 4 = 2088.
void GpuTextureCache::Upload(Texture& texture, const PixelRect& rect) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The rectangle's rows lie a full texture width apart in memory, not a rectangle width.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, texture.width());
    const std::uint8_t* first =
        texture.data() + (static_cast<std::size_t>(rect.y) * static_cast<std::size_t>(texture.width()) +
                          static_cast<std::size_t>(rect.x)) *
                             4;
    glTexSubImage2D(GL_TEXTURE_2D, 0, rect.x, rect.y, rect.width, rect.height, GL_RGBA, GL_UNSIGNED_BYTE,
                    first);
    // Unpack state is global; left set, it would skew later uploads that expect tightly packed
    // rows.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    uploadedPixels_ += static_cast<std::uint64_t>(rect.width) * static_cast<std::uint64_t>(rect.height);
}

GLuint GpuTextureCache::Get(const std::shared_ptr<Texture>& texture) {
    if (!texture) return white_;
    Entry& entry = textures_[texture->id()];
    if (entry.name == 0) {
        glGenTextures(1, &entry.name);
        glBindTexture(GL_TEXTURE_2D, entry.name);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        entry.source = texture;
        // The whole image goes up next, so the rectangles marked until now are taken and dropped.
        texture->TakeChanges();
        Upload(*texture, {0, 0, texture->width(), texture->height()});
        return entry.name;
    }
    if (texture->hasChanges()) {
        glBindTexture(GL_TEXTURE_2D, entry.name);
        for (const PixelRect& rect : texture->TakeChanges()) Upload(*texture, rect);
    }
    return entry.name;
}

void GpuTextureCache::Collect() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // erase returns the next entry, so the iterator steps forward by hand only when nothing
        // was removed.
        if (it->second.source.expired()) {
            glDeleteTextures(1, &it->second.name);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace eng
