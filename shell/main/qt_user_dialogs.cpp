/*
 * Puts up the modal boxes and file dialogs with Qt widgets. The three message methods differ only
 * in the icon they pass to one helper, and open and save share one method that builds a fresh
 * dialog from the caller's settings, runs it and writes the choice back. Those settings are thus
 * the only state kept between showings, and a cancelled dialog leaves them untouched.
 */
#include "shell/main/qt_user_dialogs.h"

#include "shell/main/application_title.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace sonorix {
namespace {

void showBox(QWidget* owner, QMessageBox::Icon icon, const std::string& text)
{
    QMessageBox box(icon, QString::fromUtf8(kApplicationTitle), QString::fromStdString(text), QMessageBox::Ok,
                    owner);
    box.exec();
}

// QFileDialog that refuses a name whose folder does not exist.
class FolderCheckingFileDialog : public QFileDialog {
public:
    FolderCheckingFileDialog(QWidget* owner, const QString& title, bool pathMustExist)
        : QFileDialog(owner, title), m_pathMustExist(pathMustExist)
    {}

    void accept() override
    {
        const QStringList files = selectedFiles();
        if (m_pathMustExist && !files.isEmpty()) {
            const QFileInfo chosen(files.constFirst());
            // An existing folder passes, so the base class can deal with it; for a file, the
            // folder part is tested: "/a/b/new.txt" needs "/a/b".
            if (!chosen.isDir() && !QFileInfo(chosen.absolutePath()).isDir()) {
                QMessageBox::warning(this, windowTitle(),
                                     QStringLiteral("The folder %1 does not exist.")
                                         .arg(QDir::toNativeSeparators(chosen.absolutePath())));
                // Returning without the base call keeps the dialog open for another name.
                return;
            }
        }
        QFileDialog::accept();
    }

private:
    bool m_pathMustExist;
};

}  // namespace

QStringList qtNameFilters(const std::string& filter)
{
    const QStringList parts = QString::fromStdString(filter).split(u'|');
    QStringList filters;
    // Steps through description and pattern pairs: "A|*.a; *.b|B|*.c" splits into four parts and
    // gives "A (*.a *.b)" and "B (*.c)". A last part without a partner is dropped, so an empty
    // filter gives an empty list.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& pattern : parts[i + 1].split(u';', Qt::SkipEmptyParts))
            patterns << pattern.trimmed();
        filters << parts[i] + QStringLiteral(" (") + patterns.join(u' ') + u')';
    }
    return filters;
}

void QtUserDialogs::showMessage(const std::string& text)
{
    showBox(m_owner, QMessageBox::NoIcon, text);
}

void QtUserDialogs::showInformation(const std::string& text)
{
    showBox(m_owner, QMessageBox::Information, text);
}

void QtUserDialogs::showError(const std::string& text)
{
    showBox(m_owner, QMessageBox::Critical, text);
}

bool QtUserDialogs::executeOpen(FileDialogSettings& dialog)
{
    return execute(dialog, false);
}

bool QtUserDialogs::executeSave(FileDialogSettings& dialog)
{
    return execute(dialog, true);
}

bool QtUserDialogs::execute(FileDialogSettings& settings, bool save)
{
    FolderCheckingFileDialog dialog(m_owner, QString::fromStdString(settings.title), settings.pathMustExist);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !settings.overwritePrompt);
    dialog.setSizeGripEnabled(settings.enableSizing);
    const QStringList filters = qtNameFilters(settings.filter);
    dialog.setNameFilters(filters);
    // The index counts from 1, so 1 selects filters[0]; one out of range leaves Qt's own
    // selection.
    if (settings.filterIndex >= 1 && settings.filterIndex <= filters.size())
        dialog.selectNameFilter(filters[settings.filterIndex - 1]);
    dialog.setDefaultSuffix(QString::fromStdString(settings.defaultExt));
    if (!settings.initialDir.empty())
        dialog.setDirectory(QString::fromStdString(settings.initialDir));
    // Comes after setDirectory because a full path kept from an earlier showing also moves the
    // dialog to that file's folder.
    if (!settings.fileName.empty())
        dialog.selectFile(QString::fromStdString(settings.fileName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    settings.fileName = dialog.selectedFiles().constFirst().toStdString();
    // Back to counting from 1; a filter not found in the list gives -1 + 1 = 0, which the range
    // check above skips next time.
    settings.filterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
    return true;
}

}  // namespace sonorix
