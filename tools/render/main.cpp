// Renders a named scene to a PNG at the screen's scale.
#include "dispatch/MainQueue.hpp"
#include "render/PangoTextMeasurer.hpp"
#include "render/Renderer.hpp"
#include "render/Scenes.hpp"
#include "ui/images/Image.hpp"
#include "ui/views/View.hpp"

#include <cstdio>
#include <string>

namespace {

int usage() {
    std::fprintf(stderr, "usage: render <scene> <out.png>\nscenes:");
    for (const auto& name : kartova::render::sceneNames()) std::fprintf(stderr, " %s", name.c_str());
    std::fprintf(stderr, "\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return usage();
    kartova::dispatch::MainQueue::shared().bindToCurrentThread();
    kartova::render::PangoTextMeasurer::install();
    auto scene = kartova::render::makeScene(argv[1]);
    if (!scene) return usage();
    auto image = kartova::render::renderView(*scene);
    if (!image || !kartova::render::writePng(*image, argv[2])) {
        std::fprintf(stderr, "render: cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("%s: %dx%d pixels\n", argv[2], image->pixelWidth(), image->pixelHeight());
    return 0;
}
