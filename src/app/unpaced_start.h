#pragma once

#include "rotaxis/animation.h"
#include "rotaxis/engine/fields.h"
#include "rotaxis/start_drawing.h"

// A Start that reads the given texts and never waits: the picture of a whole
// Start at once, or, with `endAt` from 1 to kFrameCount, the picture as it
// stands while that frame waits.
class UnpacedStart : public rotaxis::StartSteps {
public:
    explicit UnpacedStart(const FieldTexts& texts, int endAt = rotaxis::kFrameCount + 1)
        : texts_(texts), endAt_(endAt) {}
    void ReadBox(rotaxis::StartScene& scene) override { ::ReadBox(texts_, scene); }
    rotaxis::AfterWait WaitFrame(int frame) override {
        return frame == endAt_ ? rotaxis::AfterWait::EndStart() : rotaxis::AfterWait::DrawFrame();
    }

private:
    const FieldTexts& texts_;
    int endAt_;
};
