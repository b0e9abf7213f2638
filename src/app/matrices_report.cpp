/*
 * Reads the scene's text fields once, decomposes the turn about the axis PQ, and writes the
 * outcome as plain text, LaTeX or JSON. MakeMatricesReport does the reading and computing; the
 * three writers only format what it stored, so their numbers come from the same report. Results
 * that may not exist are held as optionals, and the writers test them before use. The turn by hand
 * is decomposed apart from the step of the animation, so one can have a matrix when the other has
 * none.
 */
#include "matrices_report.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "rotaxis/core.h"

using namespace rotaxis;

namespace {

// Multiplying by this turns radians into degrees and dividing turns degrees into radians: 3.6 /
// 57.29578 is about 0.0628319, a hundredth of a whole turn.
constexpr double kDegreesPerRadian = 180 / std::numbers::pi;

// Seventeen significant digits are enough for any double to read back unchanged. The price is that
// 0.1 prints as 0.10000000000000001.
QString Short(double x) { return QString::number(x, 'g', 17); }
QString Point(const TPoint3D& p) { return QString("(%1, %2, %3)").arg(Short(p.x), Short(p.y), Short(p.z)); }

// The numbers with `decimals` decimals, padded on the left to one width, so
// that set in a monospaced face their decimal points stand in one column
// however large the coordinates are.
QStringList AlignedAtPoint(const std::vector<double>& numbers, int decimals) {
    // The same number of decimals in each text means that equal widths put the points in one
    // column. With two decimals, 1.5 and -20 become "1.50" and "-20.00"; the width is 6, so the
    // first gains two spaces on the left.
    QStringList texts;
    qsizetype width = 0;
    for (const double x : numbers) {
        texts << QString::number(x, 'f', decimals);
        width = std::max(width, texts.back().size());
    }
    // Padding needs a second pass, because the width is known only after the last number is
    // formatted.
    for (QString& text : texts) text = text.rightJustified(width);
    return texts;
}

// The sixteen entries are flattened row by row and padded together, so the four columns share one
// width. Row i is then the slice of four texts starting at 4 * i.
QString Matrix(const QString& name, const TMatrix4& m) {
    std::vector<double> entries;
    for (const auto& row : m) entries.insert(entries.end(), row.begin(), row.end());
    const QStringList texts = AlignedAtPoint(entries, 9);
    QString text = name + " =\n";
    for (int i = 0; i < 4; ++i) text += "  [  " + texts.mid(4 * i, 4).join("  ") + " ]\n";
    return text;
}

// The field width -5 pads the name on the right to five characters, so that "phi" and "step" line
// up with "theta".
QString Angle(const char* name, double radians) {
    return QString("  %1 = %2 rad = %3 degrees\n").arg(name, -5).arg(Short(radians)).arg(Short(radians * kDegreesPerRadian));
}

// The literal between the rows yields two backslashes and a line break, LaTeX's row separator.
// Joining puts it between rows only, so no empty row follows the last.
QString Latex(const TMatrix4& m) {
    QStringList rows;
    for (const auto& row : m) {
        QStringList entries;
        for (const double entry : row) entries << Short(entry);
        rows << entries.join(" & ");
    }
    return "\\begin{bmatrix}\n" + rows.join(" \\\\\n") + "\n\\end{bmatrix}";
}

QJsonArray Json(const TMatrix4& m) {
    QJsonArray rows;
    for (const auto& row : m) rows.append(QJsonArray{row[0], row[1], row[2], row[3]});
    return rows;
}

QJsonArray Json(const TPoint3D& p) { return QJsonArray{p.x, p.y, p.z}; }

// MatricesLatex looks these up by factor index, so their order must stay that of the factors: the
// move to the origin, two alignments, the turn, and the same three undone in reverse.
const char* const kLatexNames[7] = {"T(-P)", "R_z(\\varphi)", "R_y(\\theta)", "R_z(\\alpha)",
                                    "R_y(-\\theta)", "R_z(-\\varphi)", "T(P)"};

}  // namespace

MatricesReport MakeMatricesReport(const FieldTexts& texts, double handAngleDegrees, AxisMethod method) {
    MatricesReport report;
    report.handAngleDegrees = handAngleDegrees;
    StartScene scene;
    try {
        ReadBox(texts, scene);
    } catch (const FloatingPointFault& fault) {
        // With a field unread there are no points to decompose, so the report goes back with only
        // the hand angle, the reason and default values elsewhere.
        report.unreadable = QString::fromStdString(fault.explanation());
        return report;
    }
    report.step = Decompose(scene.P, scene.Q, kRotationStep, method);
    // P, Q and the method are those of the step above; only the angle differs, converted here from
    // degrees to radians.
    report.byHand = Decompose(scene.P, scene.Q, handAngleDegrees / kDegreesPerRadian, method);
    if (report.byHand.M) {
        try {
            // The assignment happens only if the whole box is transformed. A fault part way leaves
            // turnedCorners empty, never half filled.
            report.turnedCorners = TransformBox(scene.Box, *report.byHand.M);
        } catch (const FloatingPointFault&) {
            // Corners beyond the double range after the turn: none shown.
        }
    }
    return report;
}

// Fills lines greedily, word by word. Runs of spaces collapse, because empty parts are skipped,
// and an empty text gives an empty result without a line break.
QString WrappedParagraph(const QString& text, int width, const QString& indent) {
    QString wrapped, line;
    for (const QString& word : text.split(' ', Qt::SkipEmptyParts)) {
        // The 1 counts the space before the word. With width 10 and an indent of two, "turn" and
        // "the" make 2 + 4 + 1 + 3 = 10 and share a line; "box" would make 14 and starts the next.
        // An empty line takes its word whatever the length.
        if (!line.isEmpty() && indent.size() + line.size() + 1 + word.size() > width) {
            wrapped += indent + line + "\n";
            line.clear();
        }
        line += (line.isEmpty() ? "" : " ") + word;
    }
    if (!line.isEmpty()) wrapped += indent + line + "\n";
    return wrapped;
}

QString MatricesText(const MatricesReport& report) {
    // This test comes first because the decompositions hold only defaults when a field was not
    // read.
    if (!report.unreadable.isEmpty()) {
        return WrappedParagraph(report.unreadable + " A Start would stop there with \"Floating point overflow.\"",
                                kProseWidth, "");
    }
    const Decomposition& d = report.step;
    QString text = "Axis\n";
    text += QString("  P = %1   Q = %2\n").arg(Point(d.P), Point(d.Q));
    text += QString("  d = Q - P = (%1, %2, %3)   r = sqrt(dx^2 + dy^2) = %4\n")
                .arg(Short(d.dx), Short(d.dy), Short(d.dz), Short(d.r));
    text += d.method == AxisMethod::Classic ? "  phi = arctan(dy/dx) (plus pi when dx < 0), theta = arctan(r/dz)\n"
                                            : "  phi and theta by atan2, the axis oriented toward its higher end; an axis\n"
                                              "  parallel to the x-y plane turns counter-clockwise seen from Q looking toward P\n";
    // An empty fault text selects the branch that dereferences the angles, the points after
    // alignment, the factors and M. Decompose must therefore have set all of them whenever it
    // reports no fault.
    if (!d.fault.empty()) {
        text += "\n" + WrappedParagraph("The composition cannot be built: " + QString::fromStdString(d.explanation),
                                        kProseWidth, "");
        text += QString("Start would show: \"%1.\"\n").arg(QString::fromStdString(d.fault));
        if (d.byAtan2) {
            text += "With atan2 (the check box \"Find \u03c6 and \u03b8 with atan2\", or --robust-axis) the angles would be:\n";
            text += Angle("phi", d.byAtan2->phi) + Angle("theta", d.byAtan2->theta);
        }
    } else {
        text += "\nAngles, as the turn stores them (40 significant bits)\n";
        text += Angle("phi", d.aligned->phi) + Angle("theta", d.aligned->theta);
        text += Angle("step", d.angle);
        text += QString("  axis after Rz(phi): (r, 0, dz) = %1\n").arg(Point(*d.afterPhi));
        text += QString("  axis after Ry(theta), on z:   %1\n").arg(Point(*d.afterTheta));
        text += "\nThe seven factors of one step, points as row vectors (p' = p M)\n";
        for (size_t i = 0; i < d.factors->size(); ++i) text += Matrix(Decomposition::kFactorNames[i], (*d.factors)[i]);
        text += "\n" + Matrix("M = T(-P) Rz(phi) Ry(theta) Rz(angle) Ry(-theta) Rz(-phi) T(P)", *d.M);
        text += QString("  M applied 100 times differs from the identity by at most %1: the rounding of a whole turn.\n")
                    .arg(Short(d.drift));
    }
    // Tested apart from the fault, since this formula does not go through the factors. The
    // difference needs both matrices and is printed only when M is there too.
    if (d.rodrigues) {
        text += "\n" + Matrix("Rodrigues' formula about the axis, between T(-P) and T(P)", *d.rodrigues);
        if (d.M) {
            text += QString("  largest difference from M: %1, from the 40-bit stored angles; it grows with the "
                            "coordinates.\n").arg(Short(d.largestDifference));
        }
    }
    if (report.byHand.M) {
        text += QString("\nA turn by %1 degrees, to check a hand calculation\n").arg(Short(report.handAngleDegrees));
        text += Matrix(QString("M(%1 degrees)").arg(Short(report.handAngleDegrees)), *report.byHand.M);
        if (report.turnedCorners) {
            const char* names[8] = {"A ", "B ", "C ", "D ", "A'", "B'", "C'", "D'"};
            std::vector<double> coordinates;
            for (const TPoint3D& p : *report.turnedCorners) coordinates.insert(coordinates.end(), {p.x, p.y, p.z});
            // The 24 coordinates are padded together, so x, y and z share one width. Corner i
            // takes the texts from 3 * i: A', with i = 4, takes 12, 13 and 14.
            const QStringList texts = AlignedAtPoint(coordinates, 6);
            text += "  corners after the turn:\n";
            for (int i = 0; i < 8; ++i) {
                text += QString("    %1 = (%2, %3, %4)\n")
                            .arg(names[i], texts[3 * i], texts[3 * i + 1], texts[3 * i + 2]);
            }
        }
    }
    return text;
}

QString MatricesLatex(const MatricesReport& report) {
    const Decomposition& d = report.step;
    // LaTeX takes the rest of a line after a percent sign as a comment, so the explanation can be
    // pasted into a worksheet without being typeset.
    if (!d.M) return "% " + QString::fromStdString(d.explanation) + "\n";
    QStringList parts{"M = T(-P)\\,R_z(\\varphi)\\,R_y(\\theta)\\,R_z(\\alpha)\\,R_y(-\\theta)\\,R_z(-\\varphi)\\,T(P)"};
    for (size_t i = 0; i < d.factors->size(); ++i) parts << QString("%1 = %2").arg(kLatexNames[i], Latex((*d.factors)[i]));
    parts << "M = " + Latex(*d.M);
    return parts.join("\n\n") + "\n";
}

// The set of keys is the same in each case, so a reader need not test for a missing one: an absent
// value is null, and absent factors or corners are an empty array. QJsonObject keeps its keys
// sorted, so the order of the assignments does not show in the output.
QByteArray MatricesJson(const MatricesReport& report) {
    const Decomposition& d = report.step;
    QJsonObject root;
    root["P"] = Json(d.P);
    root["Q"] = Json(d.Q);
    root["method"] = d.method == AxisMethod::Classic ? "classic" : "atan2";
    root["phi"] = d.aligned ? QJsonValue(d.aligned->phi) : QJsonValue();
    root["theta"] = d.aligned ? QJsonValue(d.aligned->theta) : QJsonValue();
    root["step_angle"] = d.angle;
    QJsonArray factors;
    if (d.factors) {
        for (size_t i = 0; i < d.factors->size(); ++i)
            factors.append(QJsonObject{{"name", Decomposition::kFactorNames[i]}, {"matrix", Json((*d.factors)[i])}});
    }
    root["factors"] = factors;
    root["M"] = d.M ? QJsonValue(Json(*d.M)) : QJsonValue();
    root["rodrigues"] = d.rodrigues ? QJsonValue(Json(*d.rodrigues)) : QJsonValue();
    root["max_difference"] = d.M && d.rodrigues ? QJsonValue(d.largestDifference) : QJsonValue();
    root["drift"] = d.M ? QJsonValue(d.drift) : QJsonValue();
    root["angle_degrees"] = report.handAngleDegrees;
    QJsonArray corners;
    if (report.turnedCorners)
        for (const TPoint3D& corner : *report.turnedCorners) corners.append(Json(corner));
    root["corners"] = corners;
    root["fault"] = d.fault.empty() ? QJsonValue() : QJsonValue(QString::fromStdString(d.fault) + ".");
    root["explanation"] = d.explanation.empty() ? QJsonValue() : QJsonValue(QString::fromStdString(d.explanation));
    // This must follow the assignments above, because it replaces the default P and Q with null.
    // Otherwise they would read as points that the user had entered.
    if (!report.unreadable.isEmpty()) {
        root["P"] = QJsonValue();
        root["Q"] = QJsonValue();
        root["fault"] = "Floating point overflow.";
        root["explanation"] = report.unreadable;
    }
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}
