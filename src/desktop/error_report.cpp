#include "error_report.h"

#include <QCoreApplication>
#include <QMessageBox>

using namespace rotaxis;

QString ErrorBoxText(const QString& message) {
    return QString::fromStdString(ErrorBoxText(message.toStdString()));
}

void ShowErrorBox(QWidget* parent, const QString& message) {
    QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(), ErrorBoxText(message),
                    QMessageBox::Ok, parent);
    // The message quotes what was typed or read from a lesson: plain text,
    // whatever it looks like.
    box.setTextFormat(Qt::PlainText);
    // It holds back the window it speaks for, not the others: closing the
    // view window still ends the program while the box is open.
    if (parent) box.setWindowModality(Qt::WindowModal);
    box.exec();
}
