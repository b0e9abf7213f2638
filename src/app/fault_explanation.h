#pragma once

#include <QString>

#include "fields.h"
#include "rotaxis/start_drawing.h"

// Why a Start with these texts faulted, in a learner's words: it goes
// through the Start's steps again on a scratch view until one faults, and
// names the field, the quantities or the factor. W x H is the picture's size.
QString ExplainStartFault(const FieldTexts& texts, const rotaxis::StartScene& settings, int W, int H);

// Why Y2 could not be computed when a scale field was left.
QString ExplainY2Fault(const FieldTexts& texts, int W);
