#pragma once

#include <QString>
#include <functional>

class QWidget;

// The text of the standard error box: the message with a full stop appended
// when its last character comes after the full stop.
QString ErrorBoxText(const QString& message);

// Shows the standard error box: the application's name as caption, an error
// icon, one OK button.
void ShowErrorBox(QWidget* parent, const QString& message);

using ErrorReporter = std::function<void(const QString& message)>;
