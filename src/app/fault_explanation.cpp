#include "fault_explanation.h"

#include <memory>

#include "rotaxis/core.h"

using namespace rotaxis;

namespace {

// Names the first of the fields whose number is beyond the range of a double.
QString OverflowingField(const FieldTexts& texts, const std::vector<Field>& fields) {
    const std::optional<Field> field = FirstOverflowingField(texts, fields);
    if (!field) return {};
    return QString("The field %1 (%2) holds a number beyond the range of a double.")
        .arg(Describe(*field).name, MeaningOf(Describe(*field)));
}

QString Number(double x) { return QString::number(x, 'g', 17); }

}  // namespace

QString ExplainStartFault(const FieldTexts& texts, const StartScene& settings, int W, int H) {
    auto view = std::make_unique<TDraw3D>();
    view->SetPictureSize(W, H);
    StartScene scene = settings;
    try {
        ReadSetting(texts, *view, scene);
    } catch (const FloatingPointFault&) {
        return OverflowingField(texts, {Field::X1, Field::X2, Field::Y1, Field::Y2, Field::Alfa, Field::Beta});
    }
    try {
        view->SetWindow(view->X1, view->X2, view->Y1, view->Y2);
    } catch (const FloatingPointFault&) {
        if (view->X2 == view->X1) return QString("The visible window has no width: X1 = X2 = %1.").arg(Number(view->X1));
        if (view->Y2 == view->Y1) return QString("The visible window has no height: Y1 = Y2 = %1.").arg(Number(view->Y1));
        return "The visible window is so narrow or so wide that its scale leaves the range of a double.";
    }
    try {
        view->SetView(scene.Alfa, scene.Beta);
    } catch (const FloatingPointFault&) {
        return QString("The view cannot be built from a horizontal angle of %1 and a vertical angle of %2 degrees: "
                       "at 0 the viewing direction lies in a coordinate plane and one of its components is 0, by "
                       "which the view set-up divides.")
            .arg(Number(scene.Alfa), Number(scene.Beta));
    }
    try {
        ReadBox(texts, scene);
    } catch (const FloatingPointFault&) {
        return OverflowingField(texts, BoxFields());
    }
    const Decomposition d = Decompose(scene.P, scene.Q, kRotationStep, scene.Method);
    if (!d.fault.empty() && d.aligned == std::nullopt) return QString::fromStdString(d.explanation);
    return "A point lands beyond the pixel range: a corner of the box, P, Q or the end of an axis lies so far "
           "outside the visible window that its pixel does not fit a 32-bit integer.";
}

QString ExplainY2Fault(const FieldTexts& texts, int W) {
    const QString field = OverflowingField(texts, {Field::X1, Field::X2, Field::Y1});
    if (!field.isEmpty()) return field;
    if (W == 0) return "Y2 cannot be computed: the view window has no width, and Y2 divides by it.";
    return "Y2 leaves the range of a double: the visible window is too wide.";
}
