#pragma once

#include "rotaxis/engine/session.h"

// The page's one running program, which every C function of the page reads
// and changes.
inline rotaxis::Session& ThePage() {
    static rotaxis::Session session;
    return session;
}
