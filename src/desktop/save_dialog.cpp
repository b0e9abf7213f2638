/*
 * Asks for a file name in a loop, until there is a path to write or the user cancels. Each
 * accepted name is first completed by SettledSaveName, and the test for an existing file is then
 * made on that completed path. The filter texts, the extensions and the caller's types share one
 * order, so a single index links the chosen filter to its extension and to SaveChoice::type.
 */
#include "save_dialog.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStringList>
#include <algorithm>
#include <string>
#include <string_view>

#include "exact_text.h"
#include "rotaxis/engine/drawing_format.h"

using namespace rotaxis;

namespace {

QString Filter(const SaveType& type) { return QString("%1 (*.%2)").arg(type.label, type.extension); }

// A device or a pipe, written where it stands rather than renamed.
bool IsSpecialFile(const QString& path) {
    struct stat status {};
    // stat follows links, so a link to a device counts as one. A name that does not exist fails
    // the call and is treated as ordinary.
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 && !S_ISREG(status.st_mode) &&
           !S_ISDIR(status.st_mode);
}

}  // namespace

std::optional<SaveChoice> AskSaveName(QWidget* parent, const QString& title, const QString& suggested,
                                      const std::vector<SaveType>& types) {
    QStringList filters;
    std::vector<std::string> extensionTexts;
    for (const SaveType& type : types) {
        filters << Filter(type);
        extensionTexts.push_back(type.extension.toStdString());
    }
    // These views point into extensionTexts, so they are made only once it is full: a later
    // push_back could move the strings.
    const std::vector<std::string_view> extensions(extensionTexts.begin(), extensionTexts.end());

    QFileDialog dialog(parent, title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The dialog's own question would be about the name as typed, before
    // the extension is added: the question here is about the settled one.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilters(filters);
    dialog.selectFile(suggested);
    for (;;) {
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
        const QString typed = dialog.selectedFiles().constFirst();
        // indexOf gives -1 for a filter text that is not in the list, and max turns that into 0,
        // the first type. `types` must therefore hold at least one entry.
        const auto type = static_cast<size_t>(std::max<qsizetype>(0, filters.indexOf(dialog.selectedNameFilter())));
        const QString path =
            ExactText(SettledSaveName(typed.toStdString(), extensions, extensionTexts[type], IsSpecialFile(typed)));
        const QFileInfo file(path);
        // exists() follows a link and is false when its target is gone, so isSymLink() is asked
        // too: such a name is also taken.
        if (!file.exists() && !file.isSymLink()) return SaveChoice{path, type};
        QMessageBox question(QMessageBox::Question, title,
                             QString("%1 already exists.\nDo you want to replace it?").arg(file.fileName()),
                             QMessageBox::Yes | QMessageBox::No, parent);
        question.setDefaultButton(QMessageBox::No);
        // A file's name is plain text, whatever it looks like.
        question.setTextFormat(Qt::PlainText);
        if (question.exec() == QMessageBox::Yes) return SaveChoice{path, type};
        // After a No the dialog offers the completed name: "turn" typed for PNG comes back as
        // "turn.png".
        dialog.selectFile(path);
    }
}

QString StartingFolder(QStandardPaths::StandardLocation kind) {
    const QString folder = QStandardPaths::writableLocation(kind);
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::homePath();
}
