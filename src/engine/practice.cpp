/*
 * Turns a lesson about rotating a box around an axis into a sheet of exercises, and marks what is
 * typed into it. MakePracticeSheet reads the scene, moves the axis for a variant, decomposes the
 * rotation and keeps each task that has an answer. Typed or JSON answers become plain numbers,
 * which CheckAnswers compares with the sheet's, naming a known mistake where one fits. The tasks
 * that were right are packed with the lesson and variant into a short code, from which
 * ResultsOfCode rebuilds the score. Task ids choose the branch nearly everywhere, and their order
 * in kPracticeTaskIds fixes the code's bits.
 */
#include "rotaxis/engine/practice.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>
#include <utility>

#include "rotaxis/animation.h"
#include "rotaxis/engine/fault_explanation.h"
#include "rotaxis/engine/fields.h"
#include "rotaxis/engine/number_format.h"
#include "rotaxis/engine/text.h"
#include "rotaxis/floating_point.h"
#include "rotaxis/start_scene.h"
#include "rotaxis/transforms.h"

namespace rotaxis {

namespace {

// As the Matrices window turns by its check angle.
constexpr double kDegreesPerRadian = 180 / std::numbers::pi;

// These are the parts after "corner-" in the task ids and the keys in the JSON, in the order of
// the box's corners: "corner-C'" finds index 6. Text shown to people takes kCornerLabels instead.
const std::array<std::string_view, 8> kCornerNames{"A", "B", "C", "D", "A'", "B'", "C'", "D'"};
// Indexed by the factor's number less one, in the order in which the factors are multiplied.
const std::array<std::string_view, 7> kFactorLabels{"T(\u2212P)",  "Rz(\u03c6)",  "Ry(\u03b8)", "Rz(angle)",
                                                    "Ry(\u2212\u03b8)", "Rz(\u2212\u03c6)", "T(P)"};
// This table and the next are indexed by the numeric value of AnswerKind and of Mistake, so a
// value added to or moved in either enumeration needs the same change here.
const std::array<std::string_view, 4> kKindNames{"vector", "angle", "matrix", "choice"};
const std::array<std::string_view, 6> kMistakeNames{"none", "sign", "radians", "transposed", "order", "translation"};

// ---- Picking a variant: SplitMix64, fixed-width and the same in every build.

uint64_t NextRandom(uint64_t& state) {
    // The state itself advances by a fixed step; the lines after it scramble a copy. That lets
    // neighbouring seeds such as variants 1 and 2 give quite different numbers.
    state += 0x9E3779B97F4A7C15u;
    uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
}

// A whole number from low to high, both included.
int RandomBetween(uint64_t& state, int low, int high) {
    // Needs high >= low. From -3 to 5 there are 9 values, so the remainder runs from 0 to 8 and
    // the result from -3 to 5. Another way of drawing would give every variant a different scene.
    return low + static_cast<int>(NextRandom(state) % static_cast<uint64_t>(high - low + 1));
}

// FNV-1a, 64 bits.
uint64_t HashOf(std::string_view bytes) {
    uint64_t hash = 0xCBF29CE484222325u;
    for (const char c : bytes) {
        // Without the cast, a byte above 127 would be negative where char is signed, and would
        // flip the upper bits of the hash as well. The same key would then hash differently from
        // platform to platform.
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001B3u;
    }
    return hash;
}

// The lower case of a letter of the Latin, Greek and Cyrillic alphabets
// that students' names are written in, so that "Élodie" and "élodie" are
// one key. The C library's case mapping depends on the locale, and the
// Unicode libraries are not built for WebAssembly: these few ranges are
// written out instead.
char32_t LowerCase(char32_t c) {
    // In these ranges the small letter stands 0x20 after its capital. U+00D7 is the multiplication
    // sign and U+03A2 is unassigned, so both are left out.
    if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x391 && c <= 0x3AB && c != 0x3A2) ||
        (c >= 0x410 && c <= 0x42F))
        return c + 0x20;
    // The Cyrillic capitals before U+0410 have their small letters 0x50 further on: U+0401 becomes
    // U+0451.
    if (c >= 0x400 && c <= 0x40F) return c + 0x50;
    // The small letter of this capital lies back in Latin-1, so it cannot follow the rule of
    // neighbouring pairs below.
    if (c == 0x178) return 0xFF;
    // Latin Extended-A: pairs of capital and small, the capital first.
    const bool capitalEven = (c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177);
    // Here the capital has the odd code, as U+0141 and U+0142. U+0138 and U+0149 fall between the
    // ranges because they are small letters without a capital beside them.
    const bool capitalOdd = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if ((capitalEven && c % 2 == 0) || (capitalOdd && c % 2 == 1)) return c + 1;
    return c;
}

// The text with its letters in lower case; bytes that are not UTF-8 stay.
std::string LowerCased(std::string_view text) {
    std::string lower;
    for (size_t i = 0; i < text.size();) {
        const auto byte = [&text](size_t at) { return static_cast<unsigned char>(text[at]); };
        const unsigned char first = byte(i);
        // A character of four bytes gets length 0 as well, so its bytes are copied one by one
        // unchanged. LowerCase has no letter that far out.
        const size_t length = first < 0x80 ? 1 : (first & 0xE0) == 0xC0 ? 2 : (first & 0xF0) == 0xE0 ? 3 : 0;
        if (length == 0 || i + length > text.size()) {
            lower += text[i++];
            continue;
        }
        char32_t c = length == 1 ? first : length == 2 ? first & 0x1Fu : first & 0x0Fu;
        bool whole = true;
        for (size_t k = 1; k < length; ++k) {
            whole = whole && (byte(i + k) & 0xC0) == 0x80;
            c = c << 6 | (byte(i + k) & 0x3Fu);
        }
        if (!whole) {
            // Only the first byte is passed over. The next round starts at the byte after it, so a
            // broken sequence does not swallow a good character that follows.
            lower += text[i++];
            continue;
        }
        const char32_t folded = LowerCase(c);
        // Every letter above keeps the length of its encoding.
        if (folded < 0x80) {
            lower += static_cast<char>(folded);
        } else if (folded < 0x800) {
            lower += static_cast<char>(0xC0 | folded >> 6);
            lower += static_cast<char>(0x80 | (folded & 0x3F));
        } else {
            lower += static_cast<char>(0xE0 | folded >> 12);
            lower += static_cast<char>(0x80 | (folded >> 6 & 0x3F));
            lower += static_cast<char>(0x80 | (folded & 0x3F));
        }
        i += length;
    }
    return lower;
}

// The fourth coordinate 1 lets the last row of a matrix, its translation, act on the point.
TPoint3D Point(double x, double y, double z) { return {x, y, z, 1}; }

// Whether P, Q and the box, at every twelfth of a turn about PQ, lie
// inside the visible window of the view.
bool StaysInView(const SceneView& view, const PracticeScene& scene) {
    const auto inside = [&view](const TPoint3D& p) {
        const PlanePoint shown = view.Camera.Project(p);
        return shown.u >= view.Window.X1 && shown.u <= view.Window.X2 && shown.v >= view.Window.Y1 && shown.v <= view.Window.Y2;
    };
    // A FloatingPointFault thrown while projecting or turning is not caught here; VariantScene
    // takes it as a reason to try another axis.
    if (!inside(scene.P) || !inside(scene.Q)) return false;
    // The turn as atan2 finds it, which is the same turn wherever the
    // classic method finds one, and one for an axis where it fails too.
    if (scene.P == scene.Q) return true;
    for (int twelfth = 0; twelfth < 12; ++twelfth) {
        const TMatrix4 M = AxisRotation(scene.P, scene.Q, twelfth * std::numbers::pi / 6, AxisMethod::Atan2);
        for (const TPoint3D& corner : TransformBox(scene.box, M))
            if (!inside(corner)) return false;
    }
    return true;
}

// Which factor fails for the axis, 0 when none does.
int FailingFactor(const Decomposition& d) { return d.fault && d.formed < 7 ? d.formed + 1 : 0; }

// The same for an axis alone, without the cost of its whole decomposition:
// Rz(phi) or Ry(theta) fails where its angle cannot be found.
int FailingFactorOf(const TPoint3D& P, const TPoint3D& Q, AxisMethod method) {
    // An axis that can be aligned is settled by this one call. Only after a fault are the steps
    // looked at singly, in the order of the factors, to find the first that fails.
    try {
        AxisAlignment(P, Q, method);
        return 0;
    } catch (const FloatingPointFault&) {
    }
    // With atan2 a fault is always put down to factor 2; the two angles are not told apart.
    if (method == AxisMethod::Atan2) return 2;
    try {
        ClassicPhi(P, Q);
        // The angle phi was found, so it must have been theta that failed, and that is factor 3.
        // When ClassicPhi throws, the fault lies already in factor 2.
        return 3;
    } catch (const FloatingPointFault&) {
        return 2;
    }
}

// The variant's P, Q and check angle: integer coordinates around the box,
// Q - P zero in the same coordinates as the lesson's axis, so that it fails
// as the lesson's fails and otherwise never. The first that stays in view;
// the lesson's own axis if none of kAttempts does.
PracticeScene VariantScene(const PracticeScene& lesson, const SceneView* view, uint32_t variant) {
    constexpr int kAttempts = 4000;
    // The variant is the only seed, so the same lesson and variant always give the same scene. Any
    // change to the number or order of the draws below gives students a different axis for the
    // same key.
    uint64_t state = variant;
    PracticeScene scene = lesson;
    scene.variant = variant;
    // Drawn before the axis and not undone at the end: a variant that falls back to the lesson's
    // axis still has its own angle.
    scene.angleDegrees = kPracticeAngles[static_cast<size_t>(RandomBetween(state, 0, kPracticeAngles.size() - 1))];
    std::array<int, 3> low{}, high{};
    for (int axis = 0; axis < 3; ++axis) {
        const auto coordinate = [axis](const TPoint3D& p) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; };
        double least = coordinate(lesson.box[0]), most = least;
        for (const TPoint3D& corner : lesson.box) {
            least = std::min(least, coordinate(corner));
            most = std::max(most, coordinate(corner));
        }
        // Boxes far out or huge keep a modest range of integers.
        least = std::clamp(least, -1000.0, 1000.0);
        most = std::clamp(most, -1000.0, 1000.0);
        // The margin is half the box's extent but at least 3. A box from 0 to 4 gives a margin of
        // 3 and coordinates from -3 to 7; one from 0 to 10 gives 5 and coordinates from -5 to 15.
        // After the clamping above, the conversions to int cannot overflow.
        const int margin = std::max(3, static_cast<int>(std::ceil((most - least) / 2)));
        low[axis] = static_cast<int>(std::floor(least)) - margin;
        high[axis] = static_cast<int>(std::ceil(most)) + margin;
    }
    // Compared exactly, since a fault depends on a difference being exactly zero. For an axis
    // parallel to z the first two are true, and its variants stay parallel to z.
    const std::array<bool, 3> zero{lesson.Q.x == lesson.P.x, lesson.Q.y == lesson.P.y, lesson.Q.z == lesson.P.z};
    const int lessonFails = FailingFactorOf(lesson.P, lesson.Q, lesson.method);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        std::array<double, 3> p{}, q{};
        for (int axis = 0; axis < 3; ++axis) {
            // Both points are drawn in each round, q even where it is then set equal to p, so an
            // attempt always uses up six numbers.
            p[axis] = RandomBetween(state, low[axis], high[axis]);
            q[axis] = RandomBetween(state, low[axis], high[axis]);
            if (zero[axis]) q[axis] = p[axis];
        }
        scene.P = Point(p[0], p[1], p[2]);
        scene.Q = Point(q[0], q[1], q[2]);
        bool differs = true;
        // A coordinate that differs in the lesson must differ here too. Otherwise chance could add
        // a zero, such as dx = 0, that the lesson's axis does not have. Where P and Q coincide in
        // the lesson, there is nothing to test and this stays true.
        for (int axis = 0; axis < 3; ++axis) differs = differs && (zero[axis] || p[axis] != q[axis]);
        if (!differs) continue;
        // The pattern of zeros alone is not relied upon: the axis is tried with the scene's own
        // method and must fail at the same factor as the lesson's, or like it not at all.
        if (FailingFactorOf(scene.P, scene.Q, scene.method) != lessonFails) continue;
        try {
            if (!view || StaysInView(*view, scene)) return scene;
        } catch (const FloatingPointFault&) {
            // An axis that cannot turn the box stays out of view.
        }
    }
    // Put back because scene still holds the points of the last attempt that was refused.
    scene.P = lesson.P;
    scene.Q = lesson.Q;
    return scene;
}

// Row by row, so the entry in row r and column c, counted from 0, is number 4r + c. ReadAnswers
// collects its cells in the same order, and AnswerJson and CellName split them by it.
std::vector<double> Flat(const TMatrix4& m) {
    std::vector<double> numbers;
    for (const auto& row : m) numbers.insert(numbers.end(), row.begin(), row.end());
    return numbers;
}

// The fourth coordinate is dropped, as a student types three numbers.
std::vector<double> Coordinates(const TPoint3D& p) { return {p.x, p.y, p.z}; }

// This turns a matrix for points as rows into the matrix for points as columns that many textbooks
// print.
TMatrix4 Transposed(const TMatrix4& m) {
    TMatrix4 t{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) t[i][j] = m[j][i];
    return t;
}

// With points as rows the translation stands in the last row. The matrix is taken by value, so the
// caller's M stays as it is.
TMatrix4 WithoutTranslation(TMatrix4 m) {
    m[3] = {0, 0, 0, 1};
    return m;
}

// Matrix products depend on the order. Reversed, the product starts with factor 7 and goes on with
// the indices 5, 4 and so on to 0.
TMatrix4 Product(const std::array<TMatrix4, 7>& factors, bool reversed) {
    TMatrix4 product = reversed ? factors[6] : factors[0];
    for (int i = 1; i < 7; ++i) product = MatMul(product, factors[reversed ? 6 - i : i]);
    return product;
}

// Factor `index` (0 to 6) with its angle negated, or the move by the other
// sign; and with its angle's degrees taken as radians.
TMatrix4 FactorNegated(const Decomposition& d, int index) {
    const AlignmentAngles& a = *d.aligned;
    // Apart from the turn by the angle in the middle, the factors undo one another in pairs: 0 and
    // 6, 1 and 5, 2 and 4. The negation of one is therefore its partner, which is why case 4 takes
    // +theta and case 6 takes -P.
    switch (index) {
        case 0:
            return Translation(d.P);
        case 1:
            return RotationZ(-a.phi);
        case 2:
            return RotationY(-a.theta);
        case 3:
            return RotationZ(-d.angle);
        case 4:
            return RotationY(a.theta);
        case 5:
            return RotationZ(a.phi);
        default:
            return Translation({-d.P.x, -d.P.y, -d.P.z, 0});
    }
}

// The angles are held in radians. One of 30 degrees is 0.5236, and multiplied by kDegreesPerRadian
// it is 30 again, which the rotation then takes as 30 radians, just as a calculator in the wrong
// mode does.
std::optional<TMatrix4> FactorInRadians(const Decomposition& d, int index) {
    const AlignmentAngles& a = *d.aligned;
    switch (index) {
        case 1:
            return RotationZ(a.phi * kDegreesPerRadian);
        case 2:
            return RotationY(a.theta * kDegreesPerRadian);
        case 3:
            return RotationZ(d.angle * kDegreesPerRadian);
        case 4:
            return RotationY(-a.theta * kDegreesPerRadian);
        case 5:
            return RotationZ(-a.phi * kDegreesPerRadian);
        default:
            // The two moves contain no angle, so this mistake cannot be made in them.
            return std::nullopt;
    }
}

// The answers that the named mistakes give, in the order they are named.
struct MistakenAnswer {
    // The numbers stand in the order of the task's own answer, so that Matches can compare them
    // cell by cell. The same mistake may appear more than once with different numbers.
    Mistake mistake;
    std::vector<double> numbers;
};

// The order of the entries matters, because CheckTask names the first that fits. The decomposition
// must have its alignment, and for the tasks on factors, M and corners also its factors and M,
// since these are read here without a test.
std::vector<MistakenAnswer> MistakenAnswers(const PracticeSheet& sheet, const PracticeTask& task) {
    const Decomposition& d = sheet.decomposition;
    std::vector<MistakenAnswer> mistaken;
    const auto add = [&mistaken](Mistake mistake, std::vector<double> numbers) {
        mistaken.push_back({mistake, std::move(numbers)});
    };
    if (task.id == "d") {
        add(Mistake::Sign, {-d.dx, -d.dy, -d.dz});
    } else if (task.id == "phi" || task.id == "theta") {
        const double degrees = task.answer[0];
        add(Mistake::Sign, {-degrees});
        // An answer in radians is recognised with either sign: for 45 degrees both 0.7854 and
        // -0.7854 count as this mistake.
        add(Mistake::Radians, {degrees / kDegreesPerRadian});
        add(Mistake::Radians, {-degrees / kDegreesPerRadian});
    } else if (task.id.starts_with("factor-")) {
        // The last character of the id is the factor's number: "factor-3" gives index 2.
        const int index = task.id.back() - '1';
        const TMatrix4& factor = (*d.factors)[static_cast<size_t>(index)];
        add(Mistake::Sign, Flat(FactorNegated(d, index)));
        if (const std::optional<TMatrix4> inRadians = FactorInRadians(d, index)) add(Mistake::Radians, Flat(*inRadians));
        // Transposing a rotation gives the rotation by the opposite angle, so for factors 2 to 6
        // the sign entry above already fits and is named first. This entry tells something new for
        // the two moves, whose transposed form has P in the last column.
        add(Mistake::Transposed, Flat(Transposed(factor)));
    } else if (task.id == "M" || task.id.starts_with("corner-")) {
        const TMatrix4& M = *d.M;
        const TPoint3D& P = sheet.scene.P;
        const TPoint3D& Q = sheet.scene.Q;
        // Each matrix is M with one thing done wrong. For a corner task the same five are applied
        // to the corner, so a student who made the slip in M and then multiplied correctly is
        // still told the cause.
        std::vector<std::pair<Mistake, TMatrix4>> matrices{
            {Mistake::Sign, AxisRotation(P, Q, -d.angle, d.method)},
            {Mistake::Radians, AxisRotation(P, Q, d.angle * kDegreesPerRadian, d.method)},
            {Mistake::Transposed, Transposed(M)},
            {Mistake::Order, Product(*d.factors, true)},
            {Mistake::Translation, WithoutTranslation(M)}};
        for (const auto& [mistake, matrix] : matrices) {
            if (task.id == "M") {
                add(mistake, Flat(matrix));
            } else {
                // The 7 is the length of "corner-". The name is taken to be in the table; there is
                // no test for one that is not.
                const size_t corner = static_cast<size_t>(
                    std::find(kCornerNames.begin(), kCornerNames.end(), task.id.substr(7)) - kCornerNames.begin());
                add(mistake, Coordinates(TransformPoint(sheet.scene.box[corner], matrix)));
            }
        }
    }
    return mistaken;
}

bool Matches(AnswerKind kind, const std::vector<double>& given, const std::vector<double>& expected) {
    // Without this, a shorter list of expected numbers would be read past its end.
    if (given.size() != expected.size()) return false;
    for (size_t i = 0; i < given.size(); ++i) {
        // Angles are compared around the circle, the number of a factor exactly, and everything
        // else by the tolerance for plain numbers.
        const bool within = kind == AnswerKind::Angle    ? AngleWithinTolerance(given[i], expected[i])
                            : kind == AnswerKind::Choice ? given[i] == expected[i]
                                                         : NumberWithinTolerance(given[i], expected[i]);
        if (!within) return false;
    }
    return true;
}

// Where to look again when an answer is wrong without a named mistake.
std::string StageOf(const PracticeTask& task) {
    if (task.id == "d") return "d = Q \u2212 P, the direction of the axis from P to Q";
    if (task.id == "phi")
        return "step 2: \u03c6 turns the axis about z into the x\u2013z plane, on the side of positive x";
    if (task.id == "theta") return "step 3: \u03b8 tips the axis, now in the x\u2013z plane, onto the z axis";
    if (task.id.starts_with("factor-")) {
        const int index = task.id.back() - '1';
        return "factor " + std::to_string(index + 1) + ", " + std::string(kFactorLabels[static_cast<size_t>(index)]) +
               ", and the angle or the point it takes";
    }
    if (task.id == "M") return "the product of the seven factors, taken from left to right";
    if (task.id == "fails")
        return "which arctangent divides by zero: dy/dx for Rz(\u03c6), r/dz for Ry(\u03b8)";
    // Any id not named above is taken for a corner task, as in PromptOf.
    return "M, then the corner as a row (x, y, z, 1) multiplied by M";
}

// Two slips with the angles that are no named mistake, yet common enough to
// say what they are: an arctangent taken without its quadrant, and theta
// measured from the x-y plane instead of from the z axis.
std::optional<std::string> AngleSlipOf(const PracticeTask& task, double givenDegrees) {
    const double expected = task.answer[0];
    // Half a turn off, with the sign right or wrong. For phi = 30 the first test finds 210, which
    // is also -150, and the second finds 150.
    if (task.id == "phi" &&
        (AngleWithinTolerance(givenDegrees, expected + 180) || AngleWithinTolerance(givenDegrees, 180 - expected)))
        return "This is half a turn away from \u03c6: arctan(dy/dx) alone cannot tell dx < 0 from dx > 0. Choose "
               "the angle that leaves the axis on the side of positive x, as Rz(\u03c6) must.";
    // The complement of theta in its four forms. For theta = 60 these are 30, -30, -150 and 150
    // degrees.
    if (task.id == "theta" &&
        (AngleWithinTolerance(givenDegrees, 90 - expected) || AngleWithinTolerance(givenDegrees, expected - 90) ||
         AngleWithinTolerance(givenDegrees, -90 - expected) || AngleWithinTolerance(givenDegrees, expected + 90)))
        return "This is \u03b8 measured from the x\u2013y plane. Ry(\u03b8) tips the axis onto the z axis, so "
               "\u03b8 is measured from z: tan \u03b8 = r / dz, with r = \u221a(dx\u00b2 + dy\u00b2).";
    // Half a turn further the axis lies along z again but points the other way: 240 degrees, or
    // -120, where 60 is expected.
    if (task.id == "theta" && AngleWithinTolerance(givenDegrees, expected + 180))
        return "This tips the axis onto the other end of the z axis. Take \u03b8 as the task says, between "
               "\u221290\u00b0 and 90\u00b0.";
    return std::nullopt;
}

std::string FeedbackOf(const PracticeTask& task, Mistake mistake) {
    const bool corner = task.id.starts_with("corner-");
    const bool factor = task.id.starts_with("factor-");
    // Each named mistake returns its own text. None leaves the switch and gets the general text at
    // the end, which says how close an answer must be and where to look.
    switch (mistake) {
        case Mistake::None:
            break;
        case Mistake::Sign:
            if (task.id == "d") return "d = Q \u2212 P points from P to Q: check which point is subtracted.";
            if (task.id == "phi")
                return "Rz(\u03c6) must bring the axis into the x\u2013z plane on the side of positive x: check the "
                       "sign of \u03c6.";
            if (task.id == "theta")
                return "Ry(\u03b8) must tip the axis, now in the x\u2013z plane, onto the z axis, with tan \u03b8 = "
                       "r / dz: check the sign of \u03b8.";
            if (task.id == "factor-1") return "T(\u2212P) moves P to the origin: its last row holds \u2212P, not P.";
            if (task.id == "factor-7") return "T(P) moves the origin back to P: its last row holds P, not \u2212P.";
            // The moves, factors 1 and 7, have returned above, so the text can speak of a turn and
            // its angle.
            if (factor)
                return "Factor " + std::string(1, task.id.back()) + ", " +
                       std::string(kFactorLabels[static_cast<size_t>(task.id.back() - '1')]) +
                       ", turns the other way: check the sign of its angle and where sin and \u2212sin stand (the "
                       "matrix for column vectors has them swapped too).";
            // What remains are M and the corners, which go wrong together when a turn has the
            // wrong sign.
            return "M turns the other way: check the signs of the angles in Rz(\u03c6), Ry(\u03b8) and Rz(angle), "
                   "and that Ry(\u2212\u03b8) and Rz(\u2212\u03c6) undo them.";
        case Mistake::Radians:
            // In an angle task the answer itself was given in radians. In the other tasks the slip
            // lies further back, in the sines and cosines, so the advice differs.
            if (task.kind == AnswerKind::Angle)
                return "The angle is asked in degrees and this is it in radians: multiply by 180/\u03c0.";
            return "The sines and cosines were taken of the degrees as if they were radians: set the calculator to "
                   "degrees.";
        case Mistake::Transposed:
            if (corner)
                return "The corner was multiplied by the matrix for column vectors: multiply the row (x, y, z, 1) by M "
                       "as the program writes it, points as rows (p\u2032 = p M).";
            return "This is the matrix for column vectors (p\u2032 = M p): the program writes points as rows "
                   "(p\u2032 = p M), so transpose it.";
        case Mistake::Order:
            return "M is composed from left to right for points as rows, T(\u2212P) first and T(P) last: this is the "
                   "product in the reverse order.";
        case Mistake::Translation:
            if (corner)
                return "The corner was turned about the origin: M lacks the moves T(\u2212P) and T(P) in its last row.";
            return "M lacks the moves T(\u2212P) and T(P): its last row carries them, not 0, 0, 0, 1.";
    }
    // The limits in these texts are written out. They do not follow a change of kAngleTolerance or
    // kAbsoluteTolerance by themselves.
    const std::string within = task.kind == AnswerKind::Angle
                                   ? "Not within 0.01\u00b0 of the answer."
                                   : task.kind == AnswerKind::Choice
                                         ? "Not the factor that fails."
                                         : "Not within 0.001 of the answer: give three decimals or more.";
    return within + " Look again at " + StageOf(task) + ".";
}

// Textbooks differ on the signs of sin in these two: the prompts say how
// the program writes them, for points as rows.
constexpr std::string_view kRotationZRows =
    "Rz(a) has the rows (cos a, sin a, 0, 0), (\u2212sin a, cos a, 0, 0), (0, 0, 1, 0), (0, 0, 0, 1)";
constexpr std::string_view kRotationYRows =
    "Ry(a) has the rows (cos a, 0, sin a, 0), (0, 1, 0, 0), (\u2212sin a, 0, cos a, 0), (0, 0, 0, 1)";

// The method matters to the prompt for theta alone, since the two ways of finding it can end in
// different angles for the same axis.
std::string PromptOf(std::string_view id, double angleDegrees, AxisMethod method) {
    const std::string angle = ShortestNumberText(angleDegrees) + "\u00b0";
    if (id == "d") return "d = Q \u2212 P, as x, y, z";
    if (id == "phi")
        return "\u03c6 in degrees, the angle of Rz(\u03c6) that turns the axis into the x\u2013z plane, on the side "
               "of positive x; " +
               std::string(kRotationZRows);
    // Which end of the z axis: arctan(r / dz) lies between -90 and 90
    // degrees; atan2 first turns d to point up.
    if (id == "theta")
        return "\u03b8 in degrees, the angle of Ry(\u03b8) that then tips the axis onto the z axis, " +
               std::string(method == AxisMethod::Classic
                               ? "\u03b8 = arctan(r / dz) with r = \u221a(dx\u00b2 + dy\u00b2)"
                               : "\u03b8 = atan2(r, dz) with r = \u221a(dx\u00b2 + dy\u00b2), d first reversed "
                                 "where dz < 0") +
               "; " + std::string(kRotationYRows);
    if (id.starts_with("factor-")) {
        const size_t index = static_cast<size_t>(id.back() - '1');
        std::string prompt = "Factor " + std::string(1, id.back()) + ", " + std::string(kFactorLabels[index]);
        // Index 3 is the one factor that takes the check angle. The others depend on the axis, so
        // their prompts leave the angle out.
        if (index == 3) prompt += " with angle = " + angle;
        prompt += ", as a 4 \u00d7 4 matrix (points as rows, p\u2032 = p M)";
        // Indices 1, 3 and 5 turn about z, 2 and 4 about y. The moves at both ends get no rows,
        // having no signs of sin to agree on.
        if (index == 1 || index == 3 || index == 5) prompt += "; " + std::string(kRotationZRows);
        if (index == 2 || index == 4) prompt += "; " + std::string(kRotationYRows);
        return prompt;
    }
    if (id == "M")
        return "M = T(\u2212P) \u00b7 Rz(\u03c6) \u00b7 Ry(\u03b8) \u00b7 Rz(angle) \u00b7 Ry(\u2212\u03b8) \u00b7 "
               "Rz(\u2212\u03c6) \u00b7 T(P) for angle = " +
               angle + ", as a 4 \u00d7 4 matrix (points as rows, p\u2032 = p M)";
    if (id == "fails") return "The number (1 to 7) of the first factor that cannot be formed for this axis";
    // The position is looked up by the name used in the id, and the label for display is then
    // taken at the same position.
    const size_t corner =
        static_cast<size_t>(std::find(kCornerNames.begin(), kCornerNames.end(), id.substr(7)) - kCornerNames.begin());
    return "Corner " + std::string(kCornerLabels[corner]) + " after the turn by " + angle + ", as x, y, z";
}

// The kind settles how many cells an answer has, which tolerance applies and what shape it has in
// JSON. The ids left for the last line are d and the corners.
AnswerKind KindOf(std::string_view id) {
    if (id == "phi" || id == "theta") return AnswerKind::Angle;
    if (id == "M" || id.starts_with("factor-")) return AnswerKind::Matrix;
    if (id == "fails") return AnswerKind::Choice;
    return AnswerKind::Vector;
}

// The answer of a task, none when the axis does not reach it.
std::optional<std::vector<double>> AnswerOf(std::string_view id, const PracticeScene& scene, const Decomposition& d,
                                            const std::optional<TBox>& turned) {
    // An axis that fails still gives tasks up to the failure. If factor 3 cannot be formed, formed
    // is 2: d, phi, factor-1, factor-2 and fails have answers, with 3 as the answer to fails,
    // while theta and the later factors have none.
    const int fails = FailingFactor(d);
    if (id == "d") return std::vector<double>{d.dx, d.dy, d.dz};
    // Asked only where a factor does fail, so the task itself tells the student that one does.
    if (id == "fails") return fails ? std::optional(std::vector<double>{static_cast<double>(fails)}) : std::nullopt;
    // The angle is taken from what was reached, not from the finished alignment, which an axis
    // that fails at theta does not have. Factor 2 being formed means that phi is known.
    if (id == "phi" && d.formed >= 2) return std::vector<double>{d.reached.phi * kDegreesPerRadian};
    if (id == "theta" && d.formed >= 3) return std::vector<double>{d.reached.theta * kDegreesPerRadian};
    if (id.starts_with("factor-") && d.factors) return Flat((*d.factors)[static_cast<size_t>(id.back() - '1')]);
    // Reached when there is no full set of factors: those formed before the failure are made one
    // at a time.
    if (id.starts_with("factor-") && id.back() - '0' <= d.formed && fails)
        return Flat(AxisRotationFactor(id.back() - '1', 1, scene.P, d.reached, d.angle));
    if (id == "M" && d.M) return Flat(*d.M);
    if (id.starts_with("corner-") && turned) {
        const size_t corner =
            static_cast<size_t>(std::find(kCornerNames.begin(), kCornerNames.end(), id.substr(7)) - kCornerNames.begin());
        return Coordinates((*turned)[corner]);
    }
    return std::nullopt;
}

// ---- The result code.

constexpr std::string_view kCodeDigits = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
// Fourteen digits of 5 bits hold the 70 bits of the payload, and the last two of the sixteen hold
// the check.
constexpr int kPayloadDigits = 14;
constexpr int kCodeDigitCount = 16;
// A prime above 31 times the payload's length: a mistyped digit changes the
// weighted sum by a multiple of its weight smaller than the prime, two
// swapped neighbours by their difference; neither is a multiple of it.
constexpr uint32_t kCheckModulus = 1021;

// The weights run from 1 to 14, so that a digit counts differently in each place. The two check
// digits are not read, which lets EncodeResultCode call this before it has set them. The result is
// below 1021 and so fits in two digits of 5 bits.
uint32_t CheckOf(const std::array<uint32_t, kCodeDigitCount>& digits) {
    uint32_t sum = 0;
    for (int i = 0; i < kPayloadDigits; ++i) sum = (sum + static_cast<uint32_t>(i + 1) * digits[static_cast<size_t>(i)]) % kCheckModulus;
    return sum;
}

// ---- Output.

nlohmann::ordered_json PointJson(const TPoint3D& p) { return nlohmann::ordered_json::array({p.x, p.y, p.z}); }

nlohmann::ordered_json SceneJson(const PracticeScene& scene) {
    nlohmann::ordered_json corners = nlohmann::ordered_json::object();
    // An ordered_json keeps the order of insertion, so the corners appear in the box's order and
    // not sorted by name.
    for (size_t i = 0; i < 8; ++i) corners[std::string(kCornerNames[i])] = PointJson(scene.box[i]);
    nlohmann::ordered_json json;
    json["P"] = PointJson(scene.P);
    json["Q"] = PointJson(scene.Q);
    json["angle"] = scene.angleDegrees;
    json["corners"] = corners;
    return json;
}

// The shapes are those that ReadAnswers accepts: one number, a list of three, or four rows of
// four.
nlohmann::ordered_json AnswerJson(const PracticeTask& task) {
    switch (task.kind) {
        case AnswerKind::Angle:
            return task.answer[0];
        case AnswerKind::Choice:
            // As an int it is written as 3 and not as 3.0.
            return static_cast<int>(task.answer[0]);
        case AnswerKind::Vector:
            return nlohmann::ordered_json(task.answer);
        case AnswerKind::Matrix:
            break;
    }
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (size_t row = 0; row < 4; ++row)
        rows.push_back(std::vector<double>(task.answer.begin() + 4 * row, task.answer.begin() + 4 * row + 4));
    return rows;
}

std::string Dumped(const nlohmann::ordered_json& json) {
    // With the replace handler, bytes that are not UTF-8 become a replacement character; the
    // default handler would throw.
    return json.dump(4, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

std::string PointText(const TPoint3D& p) {
    return "(" + ShortestNumberText(p.x) + ", " + ShortestNumberText(p.y) + ", " + ShortestNumberText(p.z) + ")";
}

std::string SceneText(const PracticeScene& scene) {
    std::string text = WrappedParagraph(PracticeSceneSentence(scene), kProseWidth, "");
    // Relies on the order that PracticeScenePoints gives: P, Q and then the eight corners, which
    // are set four to a line.
    const std::vector<std::string> points = PracticeScenePoints(scene);
    text += points[0] + "   " + points[1] + "\n";
    for (size_t i = 0; i < 8; ++i) {
        text += std::string(i % 4 == 0 ? "" : "   ") + points[2 + i];
        if (i % 4 == 3) text += "\n";
    }
    return text;
}

// The pointer leads into the sheet's own list, so it holds only while that list is unchanged. It
// is null for an id that is not on this sheet, even if other lessons have such a task.
const PracticeTask* TaskNamed(const PracticeSheet& sheet, std::string_view id) {
    for (const PracticeTask& task : sheet.tasks)
        if (task.id == id) return &task;
    return nullptr;
}

// Gives the size of the table for an unknown id. The position is also the task's bit in a result
// code, so reordering kPracticeTaskIds would change the meaning of codes already handed out.
size_t IndexOfTask(std::string_view id) {
    return static_cast<size_t>(std::find(kPracticeTaskIds.begin(), kPracticeTaskIds.end(), id) -
                               kPracticeTaskIds.begin());
}

}  // namespace

uint32_t VariantOfKey(std::string_view key) {
    const std::string_view trimmed = Trimmed(key);
    // A key of digits alone, within the range, is the variant itself: "7" and "007" both give 7.
    // The test for digits sends a key with a sign to the hash, as it does 0 and numbers beyond
    // kLastVariant.
    if (const std::optional<int> number = ReadWholeNumber(trimmed);
        number && *number >= 1 && static_cast<uint32_t>(*number) <= kLastVariant &&
        trimmed.find_first_not_of("0123456789") == std::string_view::npos)
        return static_cast<uint32_t>(*number);
    // The remainder plus 1 lies between 1 and kLastVariant and is never 0, which stands for the
    // lesson's own scene. Two different keys can land on the same variant.
    return static_cast<uint32_t>(HashOf(LowerCased(trimmed)) % kLastVariant) + 1;
}

int CellCount(AnswerKind kind) {
    switch (kind) {
        case AnswerKind::Vector:
            return 3;
        case AnswerKind::Matrix:
            return 16;
        case AnswerKind::Angle:
        case AnswerKind::Choice:
            break;
    }
    return 1;
}

std::string AnswerKindName(AnswerKind kind) { return std::string(kKindNames[static_cast<size_t>(kind)]); }

// Says whether the id exists at all, not whether a given lesson asks for it; TaskNamed answers
// that for a sheet.
bool IsPracticeTaskId(std::string_view id) { return IndexOfTask(id) < kPracticeTaskIds.size(); }

std::string MistakeName(Mistake mistake) { return std::string(kMistakeNames[static_cast<size_t>(mistake)]); }

bool NumberWithinTolerance(double given, double expected) {
    const double off = std::fabs(given - expected);
    if (off <= kAbsoluteTolerance) return true;
    // The relative tolerance can only add to the absolute one, since whatever is within that has
    // been accepted above. It lets large numbers be off by more.
    return std::fabs(expected) > kRelativeAbove && off <= kRelativeTolerance * std::fabs(expected);
}

bool AngleWithinTolerance(double givenDegrees, double expectedDegrees) {
    // Differences are taken around the circle. 179.999 and -179.999 are 359.998 apart, and 360
    // less that leaves 0.002. Whole turns vanish in the remainder, so 350 and -10 are the same
    // angle.
    const double off = std::fmod(std::fabs(givenDegrees - expectedDegrees), 360.0);
    return std::min(off, 360 - off) <= kAngleTolerance;
}

uint32_t LessonIdentity(const Lesson& lesson) {
    std::string what;
    for (const EditField& field : kEditFields)
        if (IsInputField(field.field)) what += lesson.texts[static_cast<size_t>(field.field)] + '\n';
    what += AxisMethodName(lesson.axisMethod) + '\n' + ShortestNumberText(lesson.checkAngle) + '\n';
    // The choice and order of the tasks count towards the identity, but whether the answers may be
    // revealed does not.
    if (lesson.practice)
        for (const std::string& id : lesson.practice->tasks) what += id + ',';
    const uint64_t hash = HashOf(what);
    // The lowest 60 bits are folded into 20 by combining three groups, because a result code has
    // 20 bits for the lesson. Different lessons can therefore share an identity.
    return static_cast<uint32_t>((hash ^ (hash >> 20) ^ (hash >> 40)) & 0xFFFFFu);
}

// Gives either a sheet or the explanation of why there is none. A fault part of the way through
// the decomposition still gives a sheet, with the tasks that can be answered.
PracticeSheetMaking MakePracticeSheet(const Lesson& lesson, uint32_t variant) {
    const FieldTexts texts = TextsAsRead(lesson.texts, ReadingOf(lesson));
    PracticeScene scene;
    scene.angleDegrees = lesson.checkAngle;
    scene.method = lesson.axisMethod;
    StartScene read;
    try {
        ReadBox(texts, read);
    } catch (const FloatingPointFault& fault) {
        return {std::nullopt, ExplanationOf(fault)};
    }
    scene.P = Point(read.P.x, read.P.y, read.P.z);
    scene.Q = Point(read.Q.x, read.Q.y, read.Q.z);
    scene.box = read.Box;
    // Variant 0 is the lesson's scene as it stands and needs no view.
    if (variant != 0) {
        // The lesson's view, as opening it sets it up; a view that cannot
        // be set up leaves the variant unchecked against it.
        std::optional<SceneView> view(std::in_place);
        try {
            view->SetPictureSize(kPictureSize, kPictureSize);
            ReadSetting(texts, *view, read);
            ReadEqualScaleOfLesson(texts, *view, kPictureSize, kPictureSize);
            SetUpView(*view, read);
        } catch (const FloatingPointFault&) {
            // VariantScene then gets a null view and takes the first axis that fits in its other
            // respects.
            view.reset();
        }
        // A number above kLastVariant is brought down to it, and scene.variant keeps the lowered
        // number.
        scene = VariantScene(scene, view ? &*view : nullptr, std::min(variant, kLastVariant));
    }
    PracticeSheet sheet;
    // The student's key is not filled in here. Whoever knows it must set scene.studentKey for
    // VariantName to show it.
    sheet.scene = scene;
    sheet.lessonIdentity = LessonIdentity(lesson);
    // A lesson without practice settings of its own lets its answers be revealed.
    sheet.revealAllowed = !lesson.practice || lesson.practice->reveal;
    sheet.decomposition = Decompose(scene.P, scene.Q, scene.angleDegrees / kDegreesPerRadian, scene.method);
    const Decomposition& d = sheet.decomposition;
    // With no factor formed there is nothing to build on, and the fault is explained instead. A
    // fault after the first factor is itself the subject of the task "fails".
    if (d.fault && d.formed == 0) return {std::nullopt, ExplanationOf(*d.fault)};
    std::optional<TBox> turned;
    if (d.M) {
        try {
            turned = TransformBox(scene.box, *d.M);
        } catch (const FloatingPointFault& fault) {
            return {std::nullopt, ExplanationOf(fault)};
        }
    }
    for (const std::string_view id : kPracticeTaskIds) {
        // An empty list asks for every task. The sheet follows the order of kPracticeTaskIds,
        // whatever the order in the lesson's list.
        if (lesson.practice && !lesson.practice->tasks.empty() &&
            std::find(lesson.practice->tasks.begin(), lesson.practice->tasks.end(), id) == lesson.practice->tasks.end())
            continue;
        std::optional<std::vector<double>> answer;
        try {
            answer = AnswerOf(id, scene, d, turned);
        } catch (const FloatingPointFault& fault) {
            return {std::nullopt, ExplanationOf(fault)};
        }
        // A task without an answer for this axis is left out silently, so it does not count in the
        // total either. A lesson that asks only for such tasks gets a sheet with none.
        if (answer) sheet.tasks.push_back({std::string(id), PromptOf(id, scene.angleDegrees, scene.method), KindOf(id), *answer});
    }
    return {std::move(sheet), {}};
}

// All or nothing: a wrong number of cells, or one cell that is no finite plain number, gives no
// answer at all. CheckTask therefore never sees a list that is partly filled from here.
std::optional<std::vector<double>> ReadTypedAnswer(const std::vector<std::string>& cells, AnswerKind kind) {
    if (cells.size() != static_cast<size_t>(CellCount(kind))) return std::nullopt;
    std::vector<double> numbers;
    for (const std::string& cell : cells) {
        const std::string read = StrictlyRead(cell);
        if (!IsPlainNumber(read)) return std::nullopt;
        const std::optional<double> number = ReadFiniteNumber(read);
        if (!number) return std::nullopt;
        numbers.push_back(*number);
    }
    return numbers;
}

TaskResult CheckTask(const PracticeSheet& sheet, const PracticeTask& task, const std::vector<double>* given) {
    TaskResult result;
    result.id = task.id;
    result.answered = given != nullptr;
    if (!given) {
        result.feedback = "No answer.";
        return result;
    }
    // Answered, but not in full: this gets a message of its own and is not compared, because
    // comparing needs equal sizes.
    if (given->size() != task.answer.size()) {
        result.feedback = "A cell holds no number: type one number in each.";
        return result;
    }
    result.correct = Matches(task.kind, *given, task.answer);
    if (result.correct) {
        result.feedback = "Right.";
        return result;
    }
    // The mistaken answers are worked out from the alignment, so without one there is nothing to
    // compare with. A wrong factor number has no named mistake.
    if (sheet.decomposition.aligned && task.kind != AnswerKind::Choice) {
        for (const MistakenAnswer& mistaken : MistakenAnswers(sheet, task)) {
            // An angle in radians is a number like the entries of a matrix.
            const AnswerKind kind = mistaken.mistake == Mistake::Radians ? AnswerKind::Vector : task.kind;
            if (!Matches(kind, *given, mistaken.numbers)) continue;
            result.mistake = mistaken.mistake;
            break;
        }
    }
    // Looked for only when no named mistake fitted. The result then keeps Mistake::None and
    // carries the more exact text.
    const std::optional<std::string> slip =
        result.mistake == Mistake::None && task.kind == AnswerKind::Angle ? AngleSlipOf(task, (*given)[0]) : std::nullopt;
    result.feedback = slip ? *slip : FeedbackOf(task, result.mistake);
    return result;
}

PracticeResults CheckAnswers(const PracticeSheet& sheet, const PracticeAnswers& answers) {
    PracticeResults results;
    ResultCode code{sheet.lessonIdentity, sheet.scene.variant, 0};
    for (const PracticeTask& task : sheet.tasks) {
        // Answers are looked up by the sheet's tasks, so one for a task that is not on the sheet
        // has no effect, and a missing one is passed on as null.
        const auto given = answers.find(task.id);
        TaskResult result = CheckTask(sheet, task, given == answers.end() ? nullptr : &given->second);
        if (result.correct) {
            ++results.score;
            // The bit comes from the full table of ids and not from the place on this sheet, so it
            // means the same task in a lesson that asks only for some.
            code.right |= 1u << IndexOfTask(task.id);
        }
        results.results.push_back(std::move(result));
    }
    results.of = static_cast<int>(sheet.tasks.size());
    results.code = EncodeResultCode(code);
    return results;
}

namespace {

// Where the parser stopped, by line and column as an editor shows them, and
// why, without its exception's name and the text it last read.
std::string AnswersParseProblem(const nlohmann::json::parse_error& error) {
    std::string_view reason = error.what();
    if (const size_t at = reason.find("at line "); at != std::string_view::npos) reason.remove_prefix(at);
    // If that part is absent, find gives npos and the text stays whole. The view points into the
    // exception's own message, so the result is copied before returning.
    reason = reason.substr(0, reason.find("; last read"));
    std::string text = "the file is not JSON: " + std::string(reason);
    // A word where a number or text should stand is most often a task id or
    // a typed text without its quotes.
    if (reason.find("invalid literal") != std::string_view::npos) text += " (task ids and texts stand in double quotes)";
    return text;
}

}  // namespace

AnswersReading ReadAnswers(std::string_view bytes, const PracticeSheet& sheet) {
    const auto problem = [](std::string text) { return AnswersReading{{}, std::move(text)}; };
    // Tested before parsing, so that a huge file costs nothing more than its length. The first
    // problem found ends the reading, and no answers are returned with it.
    if (bytes.size() > kLargestLesson) return problem("the file is larger than 1 MB: it holds no answers");
    if (!IsUtf8(bytes)) return problem("the file is not UTF-8 text");
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(bytes);
    } catch (const nlohmann::json::parse_error& error) {
        return problem(AnswersParseProblem(error));
    } catch (const nlohmann::json::out_of_range&) {
        return problem("the file is not JSON: a number is beyond the double range");
    }
    if (!root.is_object()) return problem("the file holds no JSON object of task ids and answers");
    AnswersReading reading;
    // A task that is not in the file simply stays unanswered. An id that is not on the sheet is an
    // error, so that a mistyped id is not taken for a missing answer.
    for (const auto& [id, value] : root.items()) {
        const PracticeTask* task = TaskNamed(sheet, id);
        if (!task) return problem("no task \"" + id + "\" in this practice");
        // Numbers as written, texts as a student types them.
        std::vector<std::string> cells;
        // Collects one cell, and gives false for what is neither text nor number, such as null or
        // a list. Numbers are turned into text too, so that both kinds pass through
        // ReadTypedAnswer and its rules.
        const auto cell = [&cells](const nlohmann::json& number) {
            if (number.is_string()) {
                cells.push_back(number.get<std::string>());
                return true;
            }
            if (!number.is_number()) return false;
            cells.push_back(ShortestNumberText(number.get<double>()));
            return true;
        };
        bool shaped = true;
        switch (task->kind) {
            case AnswerKind::Angle:
            case AnswerKind::Choice:
                shaped = cell(value);
                break;
            case AnswerKind::Vector:
                shaped = value.is_array() && value.size() == 3;
                // The loops stop as soon as shaped is false, so nothing is indexed that is not
                // known to be a list of the right length.
                for (size_t i = 0; shaped && i < 3; ++i) shaped = cell(value[i]);
                break;
            case AnswerKind::Matrix:
                shaped = value.is_array() && value.size() == 4;
                for (size_t row = 0; shaped && row < 4; ++row) {
                    shaped = value[row].is_array() && value[row].size() == 4;
                    for (size_t column = 0; shaped && column < 4; ++column) shaped = cell(value[row][column]);
                }
                break;
        }
        // In the order of AnswerKind's values, like kKindNames.
        const char* const shapes[] = {"[x, y, z]", "a number of degrees", "four rows of four numbers",
                                      "the number of a factor"};
        if (!shaped) return problem("\"" + id + "\" must be " + shapes[static_cast<size_t>(task->kind)]);
        const std::optional<std::vector<double>> numbers = ReadTypedAnswer(cells, task->kind);
        if (!numbers) {
            std::string shown;
            for (const std::string& text : cells) {
                // An angle has a single cell, so reading each text as one finds the first that
                // fails by itself. That one is shown in the message.
                if (ReadTypedAnswer({text}, AnswerKind::Angle)) continue;
                shown = text;
                break;
            }
            // Dumping it as JSON puts it in quotes and escapes control characters, so an empty
            // text is visible as well.
            return problem("\"" + id + "\" holds " + nlohmann::json(shown).dump() + ", which is not a number");
        }
        reading.answers[id] = *numbers;
    }
    return reading;
}

std::string EncodeResultCode(const ResultCode& code) {
    std::array<uint32_t, kCodeDigitCount> digits{};
    // 20 bits of the lesson, 30 of the variant, 20 of the tasks: 70 bits,
    // 14 digits of 5 bits, most significant first.
    const uint64_t high = (static_cast<uint64_t>(code.lessonIdentity & 0xFFFFFu) << 10) | ((code.variant >> 20) & 0x3FFu);
    // The 70 bits do not fit in one 64-bit number. The first holds the lesson and the variant's
    // upper 10 bits, 30 bits or 6 digits; this one holds the variant's lower 20 bits and the
    // tasks, 40 bits or 8 digits.
    const uint64_t low = (static_cast<uint64_t>(code.variant & 0xFFFFFu) << 20) | (code.right & 0xFFFFFu);
    for (int i = 0; i < 6; ++i) digits[static_cast<size_t>(i)] = static_cast<uint32_t>((high >> (5 * (5 - i))) & 31);
    for (int i = 0; i < 8; ++i) digits[static_cast<size_t>(6 + i)] = static_cast<uint32_t>((low >> (5 * (7 - i))) & 31);
    const uint32_t check = CheckOf(digits);
    // A check of 1000, for example, becomes the digits 31 and 8, since 31 * 32 + 8 = 1000.
    digits[14] = check >> 5;
    digits[15] = check & 31;
    std::string text;
    for (int i = 0; i < kCodeDigitCount; ++i) {
        if (i > 0 && i % 4 == 0) text += '-';
        text += kCodeDigits[digits[static_cast<size_t>(i)]];
    }
    return text;
}

// Undoes EncodeResultCode. Small letters, blanks and dashes anywhere are accepted.
ResultCodeReading DecodeResultCode(std::string_view text) {
    const auto problem = [](std::string why) { return ResultCodeReading{{}, std::move(why)}; };
    std::array<uint32_t, kCodeDigitCount> digits{};
    int count = 0;
    for (const char c : text) {
        if (c == '-' || c == ' ') continue;
        char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        if (upper == 'O') upper = '0';
        if (upper == 'I' || upper == 'L') upper = '1';
        const size_t digit = kCodeDigits.find(upper);
        if (digit == std::string_view::npos) return problem("'" + std::string(1, c) + "' is not a character of a result code");
        // Tested before the digit is stored, so that a text that is too long cannot write past the
        // array.
        if (count == kCodeDigitCount) return problem("a result code has 16 characters besides its dashes");
        digits[static_cast<size_t>(count++)] = static_cast<uint32_t>(digit);
    }
    if (count != kCodeDigitCount) return problem("a result code has 16 characters besides its dashes");
    if (CheckOf(digits) != digits[14] * 32 + digits[15])
        return problem("the result code does not check: a character was mistyped, or two side by side swapped");
    uint64_t high = 0, low = 0;
    for (int i = 0; i < 6; ++i) high = high << 5 | digits[static_cast<size_t>(i)];
    for (int i = 0; i < 8; ++i) low = low << 5 | digits[static_cast<size_t>(6 + i)];
    ResultCode code;
    code.lessonIdentity = static_cast<uint32_t>(high >> 10);
    // The upper 10 bits of the variant are the lowest of high, and its lower 20 stand above the
    // tasks' bits in low.
    code.variant = static_cast<uint32_t>(((high & 0x3FFu) << 20) | (low >> 20));
    code.right = static_cast<uint32_t>(low & 0xFFFFFu);
    return {code, {}};
}

// The sheet must have been made from the lesson and variant in the code; this is not compared
// here.
PracticeResults ResultsOfCode(const PracticeSheet& sheet, const ResultCode& code, std::string codeText) {
    PracticeResults results;
    for (const PracticeTask& task : sheet.tasks) {
        TaskResult result;
        result.id = task.id;
        result.correct = (code.right >> IndexOfTask(task.id) & 1u) != 0;
        // A code holds one bit a task and cannot tell a wrong answer from a missing one. What was
        // not right counts as unanswered, without feedback, so these results should be printed
        // with withFeedback false.
        result.answered = result.correct;
        results.score += result.correct ? 1 : 0;
        results.results.push_back(std::move(result));
    }
    results.of = static_cast<int>(sheet.tasks.size());
    results.code = std::move(codeText);
    return results;
}

std::string VariantName(const PracticeScene& scene) {
    if (!scene.variant) return "the lesson's scene";
    const std::string variant = "variant " + std::to_string(scene.variant);
    // A number as the key is the variant itself.
    if (scene.studentKey.empty() || scene.studentKey == std::to_string(scene.variant)) return variant;
    return "the axis of " + scene.studentKey + " (" + variant + ")";
}

std::string PracticeSceneSentence(const PracticeScene& scene) {
    return "Practice on " + VariantName(scene) +
           ": the turn about the axis through P and Q by the check angle " + ShortestNumberText(scene.angleDegrees) +
           "\u00b0 (axis angles by " + (scene.method == AxisMethod::Classic ? "arctan" : "atan2") + ").";
}

// SceneText relies on this order and on there being ten entries.
std::vector<std::string> PracticeScenePoints(const PracticeScene& scene) {
    std::vector<std::string> points{"P = " + PointText(scene.P), "Q = " + PointText(scene.Q)};
    for (size_t i = 0; i < 8; ++i) points.push_back(std::string(kCornerLabels[i]) + " = " + PointText(scene.box[i]));
    return points;
}

std::vector<std::string> AnswerCells(const PracticeTask& task) {
    std::vector<std::string> cells;
    for (const double number : task.answer)
        cells.push_back(task.kind == AnswerKind::Choice ? ShortestNumberText(number) : Decimals(number, 6));
    return cells;
}

std::string CellName(const PracticeTask& task, int cell) {
    switch (task.kind) {
        case AnswerKind::Matrix:
            // Cells are counted from 0 and named from 1: cell 6 is row 2, column 3.
            return task.id + ", row " + std::to_string(cell / 4 + 1) + ", column " + std::to_string(cell % 4 + 1);
        case AnswerKind::Vector:
            // The clamp keeps the index within the three letters for any cell number.
            return task.id + ", " + std::string(1, "xyz"[std::clamp(cell, 0, 2)]);
        case AnswerKind::Angle:
        case AnswerKind::Choice:
            break;
    }
    return task.id;
}

std::string ResultLine(const TaskResult& result) {
    // "Right.", "No answer." and the like stand by themselves; the word "Wrong" is put only before
    // an answer that was given.
    if (result.correct || !result.answered) return result.feedback;
    if (result.mistake == Mistake::None) return "Wrong: " + result.feedback;
    return "Wrong (" + MistakeName(result.mistake) + "): " + result.feedback;
}

std::string ScoreLine(const PracticeResults& results) {
    return "Score: " + std::to_string(results.score) + " of " + std::to_string(results.of) +
           ". Code for your teacher: " + results.code;
}

std::string PracticeTasksJson(const PracticeSheet& sheet) {
    nlohmann::ordered_json tasks = nlohmann::ordered_json::array();
    // Only the prompt and the kind go out, never the numbers of the answer.
    for (const PracticeTask& task : sheet.tasks)
        tasks.push_back({{"id", task.id}, {"prompt", task.prompt}, {"answer", AnswerKindName(task.kind)}});
    nlohmann::ordered_json root;
    root["scene"] = SceneJson(sheet.scene);
    root["tasks"] = tasks;
    return Dumped(root);
}

std::string PracticeTasksText(const PracticeSheet& sheet) {
    std::string text = SceneText(sheet.scene) + "\nTasks:\n";
    for (const PracticeTask& task : sheet.tasks) {
        // The prompt in a column of its own after the id.
        const std::string indent(13, ' ');
        const std::string prompt = WrappedParagraph(task.prompt, kProseWidth, indent);
        std::string id = "  " + task.id;
        // Pads the id to the 13 columns of the indent but leaves at least one blank after it.
        // "corner-A'" takes 11 with its two leading blanks and fits; an id longer than 10
        // characters does not.
        id.resize(std::max<size_t>(id.size() + 1, indent.size()), ' ');
        // The first line of the prompt begins with the indent, which the padded id replaces. A
        // longer id gets a line to itself, with the prompt left whole below it.
        text += id.size() == indent.size() ? id + prompt.substr(indent.size()) : id + "\n" + prompt;
    }
    return text;
}

std::string PracticeResultsJson(const PracticeResults& results, bool withFeedback) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const TaskResult& result : results.results) {
        nlohmann::ordered_json item;
        item["id"] = result.id;
        item["correct"] = result.correct;
        if (withFeedback) {
            // No named mistake is written as null, so the key is there whenever feedback is asked
            // for.
            item["mistake"] = result.mistake == Mistake::None ? nlohmann::ordered_json() : nlohmann::ordered_json(MistakeName(result.mistake));
            item["feedback"] = result.feedback;
        }
        list.push_back(item);
    }
    nlohmann::ordered_json root;
    root["results"] = list;
    root["score"] = results.score;
    root["of"] = results.of;
    root["code"] = results.code;
    return Dumped(root);
}

std::string PracticeResultsText(const PracticeSheet& sheet, const PracticeResults& results, bool withFeedback) {
    std::string text = SceneText(sheet.scene) + "\n";
    for (const TaskResult& result : results.results) {
        std::string id = result.id;
        id.resize(std::max<size_t>(id.size(), 10), ' ');
        // A result code tells only which tasks were right.
        const char* const verdict = result.correct ? "right" : !withFeedback ? "not right" : !result.answered ? "no answer" : "wrong";
        std::string line = "  " + id + " " + verdict;
        if (withFeedback && result.mistake != Mistake::None) line += " (" + MistakeName(result.mistake) + ")";
        text += line + "\n";
        // A task without an answer has its verdict already, and a right one needs no advice.
        if (withFeedback && result.answered && !result.correct)
            text += WrappedParagraph(result.feedback, kProseWidth, "             ");
    }
    text += "\nScore: " + std::to_string(results.score) + " of " + std::to_string(results.of) + "\n";
    text += "Code: " + results.code + "\n";
    return text;
}

// The answers are written whatever sheet.revealAllowed says; heeding it is the caller's part.
std::string PracticeAnswersJson(const PracticeSheet& sheet) {
    nlohmann::ordered_json answers = nlohmann::ordered_json::array();
    for (const PracticeTask& task : sheet.tasks) answers.push_back({{"id", task.id}, {"answer", AnswerJson(task)}});
    nlohmann::ordered_json root;
    root["scene"] = SceneJson(sheet.scene);
    root["answers"] = answers;
    return Dumped(root);
}

std::string PracticeAnswersText(const PracticeSheet& sheet) {
    std::string text = SceneText(sheet.scene) + "\nAnswers:\n";
    for (const PracticeTask& task : sheet.tasks) {
        text += "  " + task.prompt + ":\n";
        const std::vector<std::string> cells = AnswerCells(task);
        const size_t perLine = task.kind == AnswerKind::Matrix ? 4 : cells.size();
        for (size_t i = 0; i < cells.size(); i += perLine) {
            std::string line = "    ";
            // There is no test for the end of the cells, since a matrix has 16, a multiple of 4,
            // and other answers fill a single line.
            for (size_t j = i; j < i + perLine; ++j) {
                std::string cell = cells[j];
                // Blanks in front bring a cell to 12 characters, so the columns line up on the
                // right. A longer one is not cut.
                cell.insert(0, std::max<size_t>(cell.size(), 12) - cell.size(), ' ');
                line += cell;
            }
            text += line + "\n";
        }
    }
    return text;
}

}  // namespace rotaxis
