#pragma once

#include <QString>
#include <functional>

#include "rotaxis/engine/fault_explanation.h"

class QWidget;

// ErrorBoxText of the engine, for the windows' texts.
QString ErrorBoxText(const QString& message);

// Shows the standard error box: the application's name as caption, an error
// icon, one OK button.
void ShowErrorBox(QWidget* parent, const QString& message);

using ErrorReporter = std::function<void(const QString& message)>;
