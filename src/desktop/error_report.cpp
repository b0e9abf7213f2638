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
    box.exec();
}
