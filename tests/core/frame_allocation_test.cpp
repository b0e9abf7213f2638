// A Start allocates nothing once its picture is sized: this executable counts
// every heap allocation through a replaced global operator new.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "initial_scene.h"
#include "rotaxis/scene_view.h"
#include "rotaxis/start_scene.h"
#include "rotaxis/turn_player.h"

namespace {
std::atomic<long> allocations{0};
}

// GCC pairs its built-in idea of operator new with free() and warns; both
// replacements here use malloc and free, which match.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace rotaxis;

// A whole Start, static scene and 100 frames, in the parallel kind and with
// its frames switched to the spherical kind while the first one waits.
TEST(Start, DrawsWithoutAllocating) {
    auto view = std::make_unique<SceneView>();
    StartScene scene;
    int changes = 0;
    view->Image.SetChangeListener([&changes](const PixelRect&) { ++changes; });
    for (const uint8_t kind : {uint8_t{1}, uint8_t{3}}) {
        long allocationsWhileRunning = -1;
        initial_scene::Start start([&](int frame) {
            if (frame == 1) {
                view->Camera.Kind = kind;
                view->Camera.Eye = {30, -20, 25, 0};
                allocationsWhileRunning = allocations.load();
            }
        });
        view->SetPictureSize(500, 500);
        const long beforeStart = allocations.load();
        start.Run(*view, scene);
        const long afterStart = allocations.load();
        // Sizing the picture allocates its rows; nothing after it does.
        EXPECT_EQ(allocationsWhileRunning, beforeStart) << "kind " << int(kind);
        EXPECT_EQ(afterStart, beforeStart) << "kind " << int(kind);
    }
    EXPECT_GT(changes, 0);
}
