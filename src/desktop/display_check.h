#pragma once

#include <QString>

// Why the windows cannot open, found before Qt looks, for Qt ends the process
// when its platform cannot start: the display it would use cannot be reached,
// or no platform of that name is installed. Empty when they can open.
QString DisplayProblem();
