/*
 * Computes the matrices that turn a box about the axis through P and Q and writes them as plain
 * text, LaTeX or JSON. MakeMatricesReport reads the field texts and decomposes the turn twice,
 * once for the fixed step and once for the hand-check angle; the writers then format what it
 * stored. It returns early when the input is refused or cannot be read, which leaves the later
 * members at their defaults, so the writers deal with such states before they dereference a
 * matrix. Text and LaTeX send their numbers through NumberStyle, while JSON takes no rounding and
 * writes the doubles themselves, and it also works out the intermediate stages of the hand-check
 * turn.
 */
#include "rotaxis/engine/matrices_report.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>
#include <vector>

#include "rotaxis/core.h"
#include "rotaxis/engine/fault_explanation.h"
#include "rotaxis/engine/number_format.h"

namespace rotaxis {

namespace {

constexpr double kDegreesPerRadian = 180 / std::numbers::pi;

std::string Short(double x) { return SignificantDigits(x, 17); }

// x with `decimals` decimals, without a minus before a value that rounds to
// 0: a sign there says nothing about the number shown.
std::string Fixed(double x, int decimals) {
    std::string text = Decimals(x, decimals);
    // The minus goes only when nothing but zeros and the point follow it: -0.004 at 2 decimals is
    // -0.00 and becomes 0.00, while -0.01 keeps its sign because of the 1.
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
    return text;
}

// How each kind of number is written, rounded or in full.
struct NumberStyle {
    // The number of decimals to show. When it holds no value, numbers are written in full, except
    // in the aligned tables, which still need a fixed count of decimals.
    Rounding rounding;

    // Coordinates as typed: "1", "-15", "0.1".
    std::string Coordinate(double x) const { return rounding ? ShortDecimal(x, *rounding) : Short(x); }
    // Unlike Coordinate, the rounded form keeps its trailing zeros: at 3 decimals 0.5 is 0.500
    // here and 0.5 there.
    std::string Angle(double x) const { return rounding ? Fixed(x, *rounding) : Short(x); }
    // The plain-text matrices stand in columns, so they need the same number of decimals in each
    // entry even when no rounding is asked for; 9 is used then, and 6 for the corners.
    int MatrixDecimals() const { return rounding.value_or(9); }
    int CornerDecimals() const { return rounding.value_or(6); }
    // A rounding error: its size, not its digits, is the point.
    std::string Error(double x) const { return rounding ? SignificantDigits(x, 2) : Short(x); }
    std::string LatexEntry(double x) const { return rounding ? Fixed(x, *rounding) : Short(x); }
    std::string Point(const TPoint3D& p) const {
        return "(" + Coordinate(p.x) + ", " + Coordinate(p.y) + ", " + Coordinate(p.z) + ")";
    }
};

// The separator stands only between parts, never at the ends, and no parts give an empty string.
// The LaTeX rows rely on this: the last one gets no row break.
std::string Joined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string joined;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) joined += separator;
        joined += parts[i];
    }
    return joined;
}

// The numbers with `decimals` decimals, padded on the left to one width, so
// that set in a monospaced face their decimal points stand in one column
// however large the coordinates are.
std::vector<std::string> AlignedAtPoint(const std::vector<double>& numbers, int decimals) {
    std::vector<std::string> texts;
    size_t width = 0;
    for (const double x : numbers) {
        texts.push_back(Fixed(x, decimals));
        width = std::max(width, texts.back().size());
    }
    // The padding needs a second pass, since the width is known only once the last number is
    // written. With 2 decimals, 1 and -15 give texts of 4 and 6 characters, so the first gets two
    // blanks in front.
    for (std::string& text : texts) text.insert(0, width - text.size(), ' ');
    return texts;
}

// The matrix under its title line.
std::string Matrix(const std::string& title, const TMatrix4& m, const NumberStyle& style) {
    std::vector<double> entries;
    // The rows are flattened into one list so that all sixteen entries share one width, not just
    // those of a row.
    for (const auto& row : m) entries.insert(entries.end(), row.begin(), row.end());
    const std::vector<std::string> texts = AlignedAtPoint(entries, style.MatrixDecimals());
    std::string text = title + "\n";
    for (size_t i = 0; i < 4; ++i) {
        // Row i takes the texts from 4i up to but not including 4i + 4, so row 2 takes numbers 8
        // to 11. The inner braces build a vector from that pair of iterators.
        text += "  [  " + Joined({texts.begin() + 4 * i, texts.begin() + 4 * i + 4}, "  ") + " ]\n";
    }
    return text;
}

// What each factor does to a point, in the order of kFactorNames. A row
// vector times RotationZ(a) turns x toward y, +a in the right-hand sense
// about z; times RotationY(a) it turns x toward z, which is -a about y.
const char* const kFactorActions[7] = {"moves P to the origin",
                                       "turns about z by +phi in the right-hand sense",
                                       "turns about y by -theta in the right-hand sense",
                                       "turns about z by +angle in the right-hand sense: the turn itself",
                                       "turns about y by +theta, undoing Ry(theta)",
                                       "turns about z by -phi, undoing Rz(phi)",
                                       "moves the origin back to P"};

// The rules by which the code finds phi and theta for this axis, with the
// branch it takes, so that d put into them gives the angles shown.
std::string PhiRule(const Decomposition& d, AxisMethod method) {
    // The classic arctan covers only half a turn, so an axis with dx < 0 needs pi added. For dx =
    // -1, dy = 1 the rule gives pi + pi/4, or 225 degrees, which turns (-1, 1) onto the positive x
    // axis.
    if (method == AxisMethod::Classic) return d.dx > 0 ? "-arctan(dy/dx)" : "pi - arctan(dy/dx)";
    // atan2 works on the axis directed upward: -d where dz < 0.
    return d.dz < 0 ? "-atan2(-dy, -dx)" : "-atan2(dy, dx)";
}

// Must choose its branch by the same test of dz as PhiRule, because both angles belong to one
// direction of the axis. For d = (1, 1, -1) the atan2 rules work on (-1, -1, 1): phi is 135
// degrees and theta is atan2(sqrt(2), 1), about 54.7 degrees.
std::string ThetaRule(const Decomposition& d, AxisMethod method) {
    if (method == AxisMethod::Classic) return "arctan(r/dz)";
    return d.dz < 0 ? "atan2(r, -dz)" : "atan2(r, dz)";
}

// "  phi   = -arctan(dy/dx) = -1.128379 rad = -64.653824 degrees"; a rule
// may be empty.
std::string Angle(std::string_view name, const std::string& rule, double radians, const NumberStyle& style) {
    std::string padded(name);
    // Five is the length of "theta", so shorter names are padded until the equals signs line up.
    // The maximum keeps resize from cutting a longer name.
    padded.resize(std::max<size_t>(padded.size(), 5), ' ');
    // The degrees are computed from the unrounded radians, so they can differ in the last places
    // from what a reader gets by converting the rounded radians shown.
    return "  " + padded + " = " + (rule.empty() ? "" : rule + " = ") + style.Angle(radians) +
           " rad = " + style.Angle(radians * kDegreesPerRadian) + " degrees\n";
}

std::string AnglesWithRules(const Decomposition& d, const AlignmentAngles& aligned, AxisMethod method,
                            const NumberStyle& style) {
    return Angle("phi", PhiRule(d, method), aligned.phi, style) +
           Angle("theta", ThetaRule(d, method), aligned.theta, style);
}

// The sense of the turn, said once: M turns by +angle in the right-hand
// sense about the axis directed upward (what AxisRotation promises), and
// atan2 directs a level axis from P to Q.
std::string Sense(const Decomposition& d) {
    // An axis of no length has no direction, hence no sense to describe; the caller appends the
    // empty string without a test.
    if (d.dx == 0 && d.dy == 0 && d.dz == 0) return "";
    // The viewer stands at the higher end and looks back along the axis. With P at height 5 and Q
    // at height 1, dz is -4, so the upward direction runs from Q to P and the viewer is at P.
    const char* const here = d.dz < 0   ? "here from Q to P, seen from P looking toward Q"
                             : d.dz > 0 ? "here from P to Q, seen from Q looking toward P"
                                        : "a level axis from P to Q, seen from Q looking toward P";
    return WrappedParagraph(std::string("The turn is counter-clockwise about the axis directed toward its higher end "
                                        "(the upward direction, the right-hand sense): ") +
                                here + ".",
                            kProseWidth, "  ");
}

// The hand check's angle as typed, when rounded with no more decimals than
// the rest.
std::string HandAngle(double degrees, const NumberStyle& style) {
    // In full style this takes the shortest text that reads back to the same double, not the 17
    // digits of Short, so a typed 0.1 is still shown as 0.1.
    return style.rounding ? ShortDecimal(degrees, *style.rounding) : ShortestNumberText(degrees);
}

std::string Latex(const TMatrix4& m, const NumberStyle& style) {
    std::vector<std::string> rows;
    for (const auto& row : m) {
        std::vector<std::string> entries;
        for (const double entry : row) entries.push_back(style.LatexEntry(entry));
        rows.push_back(Joined(entries, " & "));
    }
    return "\\begin{bmatrix}\n" + Joined(rows, " \\\\\n") + "\n\\end{bmatrix}";
}

// The outer list holds the four rows, so an entry is addressed by row and then column, as in
// TMatrix4. JSON has no infinities or nan; the library writes them as null.
nlohmann::json Json(const TMatrix4& m) {
    nlohmann::json rows = nlohmann::json::array();
    for (const auto& row : m) rows.push_back({row[0], row[1], row[2], row[3]});
    return rows;
}

nlohmann::json Json(const TPoint3D& p) { return {p.x, p.y, p.z}; }

// The fields not typed as plain numbers, with what the program made of
// them, under a heading; nothing when every field is a plain number.
std::string LooseTextsList(const std::vector<LooseText>& loose) {
    // The empty result lets MatricesText put the list in front of whatever follows without a stray
    // heading or blank line.
    if (loose.empty()) return {};
    std::string list = "Fields that do not hold a plain number\n";
    for (const LooseText& field : loose) list += "  " + NoteOf(field) + "\n";
    return list + "\n";
}

nlohmann::json Json(const LooseText& loose) {
    // Indexed by the numeric value of the outcome, so the texts must stay in the order of the
    // enumerators, and a new enumerator needs an entry here.
    static const char* const kOutcomes[] = {"read", "not a number", "beyond the double range"};
    return {{"field", Describe(loose.field).name},
            {"name", ShortNameOf(Describe(loose.field))},
            {"text", loose.text},
            {"outcome", kOutcomes[static_cast<int>(loose.outcome)]},
            {"read_as", loose.outcome == LooseText::Outcome::ReadAs ? nlohmann::json(loose.readAs) : nlohmann::json()}};
}

// Runs parallel to the factors, like kFactorActions and kFactorNames: index i must mean the same
// factor in all of them, and index 3 is the turn itself, the only one that depends on the angle.
const char* const kLatexNames[7] = {"T(-P)", "R_z(\\varphi)", "R_y(\\theta)", "R_z(\\alpha)",
                                    "R_y(-\\theta)", "R_z(-\\varphi)", "T(P)"};
// In the order of the corners in the turned box. The blank after the unprimed names makes them as
// wide as the primed ones in plain text; MatricesLatex removes it again.
const char* const kCornerNames[8] = {"A ", "B ", "C ", "D ", "A'", "B'", "C'", "D'"};

}  // namespace

MatricesReport MakeMatricesReport(const FieldTexts& texts, double handAngleDegrees, AxisMethod method,
                                  InputReading reading) {
    MatricesReport report;
    report.handAngleDegrees = handAngleDegrees;
    // Filled before the first early return, so that a refused or unreadable report can still list
    // the fields that caused the trouble.
    report.looseTexts = LooseTexts(texts, reading);
    if (reading == InputReading::Strict) {
        report.refused = RefusedByStrictInput(texts);
        // Nothing is decomposed after a refusal: box, step and byHand keep their defaults, and the
        // writers must not present them as results.
        if (!report.refused.empty()) return report;
    }
    StartScene scene;
    try {
        // A number beyond what can be computed with surfaces here as a fault. It becomes a text in
        // the report, so the caller gets a report and not an exception.
        ReadBox(TextsAsRead(texts, reading), scene);
    } catch (const FloatingPointFault& fault) {
        report.unreadable = ExplanationOf(fault);
        return report;
    }
    report.box = scene.Box;
    report.step = Decompose(scene.P, scene.Q, kRotationStep, method);
    // Same axis and method as the step, with only the angle changed. That is why the text can
    // print just the fourth factor and the product for this turn and refer to the step for the
    // other six.
    report.byHand = Decompose(scene.P, scene.Q, TurnRadians(handAngleDegrees), method);
    // Without a product there is nothing to apply to the box. If TransformBox throws, the
    // assignment never happens, so turnedCorners stays empty while the matrices are still
    // reported.
    if (report.byHand.M) {
        try {
            report.turnedCorners = TransformBox(scene.Box, *report.byHand.M);
        } catch (const FloatingPointFault&) {
            // Corners beyond the double range after the turn: none shown.
        }
    }
    return report;
}

std::string MatricesText(const MatricesReport& report, Rounding rounding) {
    // Tested before the list of loose texts is built, so that a hidden report shows its notice and
    // nothing of what was typed.
    if (!report.hidden.empty()) return WrappedParagraph(report.hidden, kProseWidth, "");
    std::string text = LooseTextsList(report.looseTexts);
    if (!report.refused.empty()) {
        return text + WrappedParagraph(
                          "Check what is typed is on: a Start would show \"" + report.refused + "\" and draw nothing.",
                          kProseWidth, "");
    }
    if (!report.unreadable.empty()) {
        return text + WrappedParagraph(report.unreadable + " A Start would stop there with \"" +
                                           ErrorBoxText(FaultMessage(FloatingPointFault::Kind::Overflow)) + "\"",
                                       kProseWidth, "");
    }
    const NumberStyle style{rounding};
    const Decomposition& d = report.step;
    text += "Axis\n";
    text += "  P = " + style.Point(d.P) + "   Q = " + style.Point(d.Q) + "\n";
    text += "  d = Q - P = (" + style.Coordinate(d.dx) + ", " + style.Coordinate(d.dy) + ", " + style.Coordinate(d.dz) +
            ")   r = sqrt(dx^2 + dy^2) = " + style.Coordinate(d.r) + "\n";
    // States the rules in general form, before it is known whether they can be carried out;
    // AnglesWithRules later names the single branch that applies to this axis.
    text += d.method == AxisMethod::Classic
                ? "  phi = -arctan(dy/dx) when dx > 0, pi - arctan(dy/dx) when dx < 0\n"
                  "  theta = arctan(r/dz), arctan between -pi/2 and pi/2\n"
                : "  phi and theta by atan2, on the axis directed upward (-d when dz < 0):\n"
                  "  phi = -atan2(dy, dx), theta = atan2(r, dz)\n";
    text += Sense(d);
    // The other branch dereferences aligned, afterPhi, afterTheta, factors and M without testing
    // them, so Decompose has to fill all of these whenever it leaves fault empty.
    if (d.fault) {
        text += "\n" +
                WrappedParagraph("The composition cannot be built: " + ExplanationOf(*d.fault), kProseWidth, "");
        text += "Start would show: \"" + std::string(d.fault->what()) + ".\"\n";
        // Shows that the other way of finding the angles copes with this axis. The rules are
        // therefore asked for with Atan2 and not with d.method, which is the one that failed.
        if (d.byAtan2) {
            text += "With atan2 (the check box \"Find \u03c6 and \u03b8 with atan2\", or --robust-axis) the angles would be:\n";
            text += AnglesWithRules(d, *d.byAtan2, AxisMethod::Atan2, style);
        }
    } else {
        text += "\nAngles, as the turn stores them (40 significant bits)\n";
        text += AnglesWithRules(d, *d.aligned, d.method, style);
        text += Angle("step", "", d.angle, style);
        text += "  axis after Rz(phi): (r, 0, dz) = " + style.Point(*d.afterPhi) + "\n";
        text += "  axis after Ry(theta), on z:   " + style.Point(*d.afterTheta) + "\n";
        text += "\nThe seven factors of one step, points as row vectors (p' = p M)\n";
        for (size_t i = 0; i < d.factors->size(); ++i) {
            text +=
                Matrix(std::string(Decomposition::kFactorNames[i]) + ": " + kFactorActions[i], (*d.factors)[i], style);
        }
        text += "\n" + Matrix("M = T(-P) Rz(phi) Ry(theta) Rz(angle) Ry(-theta) Rz(-phi) T(P) =", *d.M, style);
        text += "  M applied 100 times differs from the identity by at most " + style.Error(d.drift) +
                ": the rounding of a whole turn.\n";
    }
    // Stands outside the branches above because this formula does not need the composition: it can
    // be shown even when M could not be built. Only the comparison needs both matrices.
    if (d.rodrigues) {
        text += "\n" + Matrix("Rodrigues' formula about the axis, between T(-P) and T(P) =", *d.rodrigues, style);
        if (d.M) {
            text += "  largest difference from M: " + style.Error(d.largestDifference) +
                    ", from the 40-bit stored angles; it grows with the coordinates.\n";
        }
    }
    if (report.byHand.M) {
        const std::string angle = HandAngle(report.handAngleDegrees, style) + " degrees";
        text += "\nA turn by " + angle + ", to check a hand calculation\n";
        text += "  (the other six factors are those of one step)\n";
        // A positive angle gets an explicit plus to make the sense plain: 45 degrees is written
        // +45 degrees, while -45 degrees already carries its sign.
        const std::string signedAngle = angle.front() == '-' ? angle : "+" + angle;
        text += Matrix("Rz(" + angle + "): turns about z by " + signedAngle + " in the right-hand sense",
                       (*report.byHand.factors)[3], style);
        text += Matrix("M(" + angle + ") =", *report.byHand.M, style);
        if (report.turnedCorners) {
            std::vector<double> coordinates;
            // All 24 coordinates go into one list so that the three columns share one width.
            // Corner i then finds x, y and z at 3i, 3i + 1 and 3i + 2; for B', which is number 5,
            // these are 15, 16 and 17.
            for (const TPoint3D& p : *report.turnedCorners) coordinates.insert(coordinates.end(), {p.x, p.y, p.z});
            const std::vector<std::string> texts = AlignedAtPoint(coordinates, style.CornerDecimals());
            text += "  corners after the turn:\n";
            for (size_t i = 0; i < 8; ++i) {
                text += "    " + std::string(kCornerNames[i]) + " = (" + texts[3 * i] + ", " + texts[3 * i + 1] + ", " +
                        texts[3 * i + 2] + ")\n";
            }
        }
    }
    return text;
}

std::string LastFaultOf(const FaultReport& fault) {
    // The message comes first, worded as the error box shows it; the explanation follows after a
    // blank only if there is one. The result is meant for the lastFault parameter of MatricesText,
    // which breaks it into lines.
    std::string last = ErrorBoxText(fault.message);
    if (!fault.explanation.empty()) last += " " + fault.explanation;
    return last;
}

std::string MatricesText(const MatricesReport& report, Rounding rounding, const std::string& lastFault) {
    std::string text = MatricesText(report, rounding);
    // A fault would tell which factor fails.
    if (!report.hidden.empty()) return text;
    // Prose is broken into lines; the matrices keep theirs, for the alignment.
    if (!lastFault.empty()) text += "\nLast fault\n" + WrappedParagraph(lastFault, kProseWidth, "  ");
    return text;
}

std::string MatricesLatex(const MatricesReport& report, Rounding rounding) {
    const NumberStyle style{rounding};
    const Decomposition& d = report.step;
    // Reasons for having no matrices are written as LaTeX comments, so the output can be pasted
    // into a document without printing anything or stopping the typesetting.
    if (!report.hidden.empty()) return "% " + report.hidden + "\n";
    if (!report.refused.empty()) return "% " + report.refused + "\n";
    // Fields that cannot be read leave no decomposition, and no fault of it.
    if (!d.M) return "% " + (d.fault ? ExplanationOf(*d.fault) : "") + "\n";
    std::vector<std::string> parts{
        "M = T(-P)\\,R_z(\\varphi)\\,R_y(\\theta)\\,R_z(\\alpha)\\,R_y(-\\theta)\\,R_z(-\\varphi)\\,T(P)"};
    // Each factor becomes an equation of its own below the product formula. The final join sets a
    // blank line between the parts.
    for (size_t i = 0; i < d.factors->size(); ++i)
        parts.push_back(std::string(kLatexNames[i]) + " = " + Latex((*d.factors)[i], style));
    parts.push_back("M = " + Latex(*d.M, style));
    if (report.byHand.M) {
        const std::string angle = HandAngle(report.handAngleDegrees, style) + "^\\circ";
        parts.push_back("R_z(" + angle + ") = " + Latex((*report.byHand.factors)[3], style));
        parts.push_back("M(" + angle + ") = " + Latex(*report.byHand.M, style));
        if (report.turnedCorners) {
            std::vector<std::string> rows;
            for (size_t i = 0; i < 8; ++i) {
                const TPoint3D& p = (*report.turnedCorners)[i];
                std::string name = kCornerNames[i];
                // The blank is there only for alignment in plain text; here the array's
                // left-aligned first column does that work.
                if (name.back() == ' ') name.pop_back();
                rows.push_back(name + " & " + style.LatexEntry(p.x) + " & " + style.LatexEntry(p.y) + " & " +
                               style.LatexEntry(p.z));
            }
            parts.push_back("\\text{corners after } M(" + angle + "): \\begin{array}{lrrr}\n" +
                            Joined(rows, " \\\\\n") + "\n\\end{array}");
        }
    }
    return Joined(parts, "\n\n") + "\n";
}

std::string MatricesJson(const MatricesReport& report) {
    const Decomposition& d = report.step;
    nlohmann::json root;
    if (!report.hidden.empty()) {
        // The object then holds this single key, so a reader of the JSON has to test for "hidden"
        // before expecting any other.
        root["hidden"] = report.hidden;
        return root.dump(4) + "\n";
    }
    // Provisional: for a refused or unreadable report these are only default points, and the
    // blocks near the end replace them with null.
    root["P"] = Json(d.P);
    root["Q"] = Json(d.Q);
    root["method"] = d.method == AxisMethod::Classic ? "classic" : "atan2";
    root["phi"] = d.aligned ? nlohmann::json(d.aligned->phi) : nlohmann::json();
    root["theta"] = d.aligned ? nlohmann::json(d.aligned->theta) : nlohmann::json();
    root["step_angle"] = d.angle;
    // What cannot be formed shows in two ways: lists such as factors, corners and stages are empty
    // arrays, while single values and matrices are null. The keys are there in either case.
    nlohmann::json factors = nlohmann::json::array();
    if (d.factors) {
        for (size_t i = 0; i < d.factors->size(); ++i)
            factors.push_back({{"name", Decomposition::kFactorNames[i]}, {"matrix", Json((*d.factors)[i])}});
    }
    root["factors"] = factors;
    root["M"] = d.M ? Json(*d.M) : nlohmann::json();
    root["rodrigues"] = d.rodrigues ? Json(*d.rodrigues) : nlohmann::json();
    // The difference has a meaning only when both matrices exist; null keeps an unset number from
    // being taken for perfect agreement.
    root["max_difference"] = d.M && d.rodrigues ? nlohmann::json(d.largestDifference) : nlohmann::json();
    root["drift"] = d.M ? nlohmann::json(d.drift) : nlohmann::json();
    root["angle_degrees"] = report.handAngleDegrees;
    nlohmann::json corners = nlohmann::json::array();
    if (report.turnedCorners)
        for (const TPoint3D& corner : *report.turnedCorners) corners.push_back(Json(corner));
    root["corners"] = corners;
    // The decomposition of the turn by the hand-check angle, factor by
    // factor, as far as the factors can be formed.
    nlohmann::json stages = nlohmann::json::array();
    const Decomposition& h = report.byHand;
    try {
        // Counts from 1 because a stage is the state after that many factors; the name and matrix
        // of the factor just applied are thus at whole - 1. The bound is formed, not 7, so a
        // decomposition that failed part of the way still lists what it reached. Unreadable input
        // has no box to move and skips the loop.
        for (int whole = 1; report.unreadable.empty() && whole <= h.formed; ++whole) {
            const DecompositionStage stage = StageOf(h, report.box, whole, 0);
            nlohmann::json moved = nlohmann::json::array();
            for (const TPoint3D& corner : stage.box) moved.push_back(Json(corner));
            // The whole entry is built before it is appended, so a fault in any of its parts
            // leaves the earlier stages complete and adds no partial one.
            stages.push_back({{"name", Decomposition::kFactorNames[whole - 1]},
                              {"matrix", Json(AxisRotationFactor(whole - 1, 1, h.P, h.reached, h.angle))},
                              {"P", Json(stage.P)},
                              {"Q", Json(stage.Q)},
                              {"corners", moved}});
        }
    } catch (const FloatingPointFault&) {
        // A stage beyond the double range ends the list there.
    }
    root["stages"] = stages;
    const std::string explanation = d.fault ? ExplanationOf(*d.fault) : "";
    root["fault"] = d.fault ? nlohmann::json(std::string(d.fault->what()) + ".") : nlohmann::json();
    root["explanation"] = explanation.empty() ? nlohmann::json() : nlohmann::json(explanation);
    // Has to come after the assignments above, since it overwrites them: the step was never
    // decomposed, so its points are no data and its empty fault would read as success.
    if (!report.unreadable.empty()) {
        root["P"] = nullptr;
        root["Q"] = nullptr;
        root["fault"] = ErrorBoxText(FaultMessage(FloatingPointFault::Kind::Overflow));
        root["explanation"] = report.unreadable;
    }
    // Overwrites the same keys for a refusal. MakeMatricesReport returns at the first of the two
    // obstacles, so it never sets both texts in one report.
    if (!report.refused.empty()) {
        root["P"] = nullptr;
        root["Q"] = nullptr;
        root["fault"] = report.refused;
        root["explanation"] = "Check what is typed is on: a Start would draw nothing.";
    }
    nlohmann::json loose = nlohmann::json::array();
    for (const LooseText& field : report.looseTexts) loose.push_back(Json(field));
    root["loose_texts"] = loose;
    // A quoted field text cut short may end inside a character.
    return root.dump(4, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace rotaxis
