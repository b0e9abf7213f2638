// A frame of the animation allocates nothing: this executable counts every
// heap allocation through a replaced global operator new.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "initial_scene.h"
#include "rotaxis/animation.h"
#include "rotaxis/axis_rotation.h"
#include "rotaxis/draw3d.h"
#include "rotaxis/transforms.h"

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

TEST(Frame, DrawsWithoutAllocating) {
    auto view = std::make_unique<TDraw3D>();
    initial_scene::PrepareView(*view);
    int changes = 0;
    view->Image.Canvas.SetChangeListener([&changes](const PixelRect&) { ++changes; });
    view->Image.Canvas.Pen.Mode = PenMode::NotXor;
    const TMatrix4 M = AxisRotation(initial_scene::kP, initial_scene::kQ, kRotationStep);
    TBox Box = initial_scene::kBox;

    for (const uint8_t kind : {uint8_t{1}, uint8_t{3}}) {
        view->ProjKind = kind;
        view->Eye = {30, -20, 25, 0};
        const long before = allocations.load();
        for (int frame = 1; frame <= 10; ++frame) {
            const TBox NewBox = TransformBox(Box, M);
            view->DrawBox(Box, 0, 0, 200);
            view->DrawBox(NewBox, 0, 0, 200);
            Box = NewBox;
        }
        EXPECT_EQ(allocations.load() - before, 0) << "kind " << int(kind);
    }
    EXPECT_GT(changes, 0);
}
