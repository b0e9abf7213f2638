#include "rotaxis/engine/matrices_report.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>
#include <vector>

#include "rotaxis/core.h"
#include "rotaxis/engine/fault_explanation.h"
#include "rotaxis/engine/number_format.h"

using namespace rotaxis;

namespace {

constexpr double kDegreesPerRadian = 180 / std::numbers::pi;

std::string Short(double x) { return SignificantDigits(x, 17); }
std::string Point(const TPoint3D& p) { return "(" + Short(p.x) + ", " + Short(p.y) + ", " + Short(p.z) + ")"; }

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
        texts.push_back(Decimals(x, decimals));
        width = std::max(width, texts.back().size());
    }
    for (std::string& text : texts) text.insert(0, width - text.size(), ' ');
    return texts;
}

std::string Matrix(std::string_view name, const TMatrix4& m) {
    std::vector<double> entries;
    for (const auto& row : m) entries.insert(entries.end(), row.begin(), row.end());
    const std::vector<std::string> texts = AlignedAtPoint(entries, 9);
    std::string text = std::string(name) + " =\n";
    for (size_t i = 0; i < 4; ++i) {
        text += "  [  " + Joined({texts.begin() + 4 * i, texts.begin() + 4 * i + 4}, "  ") + " ]\n";
    }
    return text;
}

std::string Angle(std::string_view name, double radians) {
    std::string padded(name);
    padded.resize(std::max<size_t>(padded.size(), 5), ' ');
    return "  " + padded + " = " + Short(radians) + " rad = " + Short(radians * kDegreesPerRadian) + " degrees\n";
}

std::string Latex(const TMatrix4& m) {
    std::vector<std::string> rows;
    for (const auto& row : m) {
        std::vector<std::string> entries;
        for (const double entry : row) entries.push_back(Short(entry));
        rows.push_back(Joined(entries, " & "));
    }
    return "\\begin{bmatrix}\n" + Joined(rows, " \\\\\n") + "\n\\end{bmatrix}";
}

nlohmann::json Json(const TMatrix4& m) {
    nlohmann::json rows = nlohmann::json::array();
    for (const auto& row : m) rows.push_back({row[0], row[1], row[2], row[3]});
    return rows;
}

nlohmann::json Json(const TPoint3D& p) { return {p.x, p.y, p.z}; }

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
        report.unreadable = fault.explanation();
        return report;
    }
    report.box = scene.Box;
    report.step = Decompose(scene.P, scene.Q, kRotationStep, method);
    report.byHand = Decompose(scene.P, scene.Q, handAngleDegrees / kDegreesPerRadian, method);
    if (report.byHand.M) {
        try {
            report.turnedCorners = TransformBox(scene.Box, *report.byHand.M);
        } catch (const FloatingPointFault&) {
            // Corners beyond the double range after the turn: none shown.
        }
    }
    return report;
}

std::string MatricesText(const MatricesReport& report) {
    if (!report.unreadable.empty()) {
        return WrappedParagraph(report.unreadable + " A Start would stop there with \"" +
                                    ErrorBoxText(FaultMessage(FloatingPointFault::Kind::Overflow)) + "\"",
                                kProseWidth, "");
    }
    const Decomposition& d = report.step;
    std::string text = "Axis\n";
    text += "  P = " + Point(d.P) + "   Q = " + Point(d.Q) + "\n";
    text += "  d = Q - P = (" + Short(d.dx) + ", " + Short(d.dy) + ", " + Short(d.dz) +
            ")   r = sqrt(dx^2 + dy^2) = " + Short(d.r) + "\n";
    text += d.method == AxisMethod::Classic ? "  phi = arctan(dy/dx) (plus pi when dx < 0), theta = arctan(r/dz)\n"
                                            : "  phi and theta by atan2, the axis oriented toward its higher end; an axis\n"
                                              "  parallel to the x-y plane turns counter-clockwise seen from Q looking toward P\n";
    if (!d.fault.empty()) {
        text += "\n" + WrappedParagraph("The composition cannot be built: " + d.explanation, kProseWidth, "");
        text += "Start would show: \"" + d.fault + ".\"\n";
        if (d.byAtan2) {
            text += "With atan2 (the check box \"Find \u03c6 and \u03b8 with atan2\", or --robust-axis) the angles would be:\n";
            text += Angle("phi", d.byAtan2->phi) + Angle("theta", d.byAtan2->theta);
        }
    } else {
        text += "\nAngles, as the turn stores them (40 significant bits)\n";
        text += Angle("phi", d.aligned->phi) + Angle("theta", d.aligned->theta);
        text += Angle("step", d.angle);
        text += "  axis after Rz(phi): (r, 0, dz) = " + Point(*d.afterPhi) + "\n";
        text += "  axis after Ry(theta), on z:   " + Point(*d.afterTheta) + "\n";
        text += "\nThe seven factors of one step, points as row vectors (p' = p M)\n";
        for (size_t i = 0; i < d.factors->size(); ++i) text += Matrix(Decomposition::kFactorNames[i], (*d.factors)[i]);
        text += "\n" + Matrix("M = T(-P) Rz(phi) Ry(theta) Rz(angle) Ry(-theta) Rz(-phi) T(P)", *d.M);
        text += "  M applied 100 times differs from the identity by at most " + Short(d.drift) +
                ": the rounding of a whole turn.\n";
    }
    if (d.rodrigues) {
        text += "\n" + Matrix("Rodrigues' formula about the axis, between T(-P) and T(P)", *d.rodrigues);
        if (d.M) {
            text += "  largest difference from M: " + Short(d.largestDifference) +
                    ", from the 40-bit stored angles; it grows with the coordinates.\n";
        }
    }
    if (report.byHand.M) {
        text += "\nA turn by " + Short(report.handAngleDegrees) + " degrees, to check a hand calculation\n";
        text += Matrix("M(" + Short(report.handAngleDegrees) + " degrees)", *report.byHand.M);
        if (report.turnedCorners) {
            const char* names[8] = {"A ", "B ", "C ", "D ", "A'", "B'", "C'", "D'"};
            std::vector<double> coordinates;
            for (const TPoint3D& p : *report.turnedCorners) coordinates.insert(coordinates.end(), {p.x, p.y, p.z});
            const std::vector<std::string> texts = AlignedAtPoint(coordinates, 6);
            text += "  corners after the turn:\n";
            for (size_t i = 0; i < 8; ++i) {
                text += "    " + std::string(names[i]) + " = (" + texts[3 * i] + ", " + texts[3 * i + 1] + ", " +
                        texts[3 * i + 2] + ")\n";
            }
        }
    }
    return text;
}

std::string MatricesLatex(const MatricesReport& report) {
    const Decomposition& d = report.step;
    if (!d.M) return "% " + d.explanation + "\n";
    std::vector<std::string> parts{
        "M = T(-P)\\,R_z(\\varphi)\\,R_y(\\theta)\\,R_z(\\alpha)\\,R_y(-\\theta)\\,R_z(-\\varphi)\\,T(P)"};
    for (size_t i = 0; i < d.factors->size(); ++i)
        parts.push_back(std::string(kLatexNames[i]) + " = " + Latex((*d.factors)[i]));
    parts.push_back("M = " + Latex(*d.M));
    return Joined(parts, "\n\n") + "\n";
}

std::string MatricesJson(const MatricesReport& report) {
    const Decomposition& d = report.step;
    nlohmann::json root;
    root["P"] = Json(d.P);
    root["Q"] = Json(d.Q);
    root["method"] = d.method == AxisMethod::Classic ? "classic" : "atan2";
    root["phi"] = d.aligned ? nlohmann::json(d.aligned->phi) : nlohmann::json();
    root["theta"] = d.aligned ? nlohmann::json(d.aligned->theta) : nlohmann::json();
    root["step_angle"] = d.angle;
    nlohmann::json factors = nlohmann::json::array();
    if (d.factors) {
        for (size_t i = 0; i < d.factors->size(); ++i)
            factors.push_back({{"name", Decomposition::kFactorNames[i]}, {"matrix", Json((*d.factors)[i])}});
    }
    root["factors"] = factors;
    root["M"] = d.M ? Json(*d.M) : nlohmann::json();
    root["rodrigues"] = d.rodrigues ? Json(*d.rodrigues) : nlohmann::json();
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
        for (int whole = 1; report.unreadable.empty() && whole <= h.formed; ++whole) {
            const DecompositionStage stage = StageOf(h, report.box, whole, 0);
            nlohmann::json moved = nlohmann::json::array();
            for (const TPoint3D& corner : stage.box) moved.push_back(Json(corner));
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
    root["fault"] = d.fault.empty() ? nlohmann::json() : nlohmann::json(d.fault + ".");
    root["explanation"] = d.explanation.empty() ? nlohmann::json() : nlohmann::json(d.explanation);
    if (!report.unreadable.empty()) {
        root["P"] = nullptr;
        root["Q"] = nullptr;
        root["fault"] = ErrorBoxText(FaultMessage(FloatingPointFault::Kind::Overflow));
        root["explanation"] = report.unreadable;
    }
    // A quoted field text cut short may end inside a character.
    return root.dump(4, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}
