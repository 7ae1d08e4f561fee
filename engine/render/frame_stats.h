#pragma once
// What the renderer did in its last frame, for the debug overlay and the benchmarks.
namespace eng {

struct FrameStats {
    int drawCalls = 0;
    int meshesDrawn = 0;
    int meshesCulled = 0;
    int shadowCasters = 0;
    long long triangles = 0;
    int effectQuads = 0;  // sprites, particles and line segments
    int uiQuads = 0;
    long long texelsUploaded = 0;  // texture pixels sent to the GPU (changed rectangles only)
    double cpuMilliseconds = 0.0;  // time spent in Renderer::Render, without waiting for the GPU
};

}  // namespace eng
