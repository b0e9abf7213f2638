#pragma once

#include <QByteArray>
#include <QString>

#include "fields.h"
#include "rotaxis/decomposition.h"

// Everything the Matrices window shows, from the fields as they read: the
// decomposition of one step of the turn, and a turn by a chosen angle with
// the box's corners after it, for checking a hand calculation.
struct MatricesReport {
    rotaxis::Decomposition step;     // one step of the turn, 2 pi / 100
    double handAngleDegrees = 3.6;
    rotaxis::Decomposition byHand;   // the same axis turned by handAngleDegrees
    std::optional<rotaxis::TBox> turnedCorners;
    // Why a field could not be read, naming the field whose number is beyond
    // the double range; empty when every field reads.
    QString unreadable;
};

// Reads P, Q and the corners from the texts without raising anything: a
// field whose number overflows is named instead.
MatricesReport MakeMatricesReport(const FieldTexts& texts, double handAngleDegrees, rotaxis::AxisMethod method);

// Prose lines fit a terminal and the Matrices window's default width.
inline constexpr int kProseWidth = 78;

// A paragraph broken between words into lines of at most `width`
// characters (a longer word stands alone), each after `indent`.
QString WrappedParagraph(const QString& text, int width, const QString& indent);

// The report as plain text, with numbers aligned at the decimal point.
QString MatricesText(const MatricesReport& report);
// The product line and every matrix as a bmatrix, for a worksheet.
QString MatricesLatex(const MatricesReport& report);
// The report as JSON whose numbers read back to the same doubles.
QByteArray MatricesJson(const MatricesReport& report);
