#pragma once

#include "shell/main/user_dialogs.h"

#include <QStringList>

class QWidget;

namespace sonorix {

// UserDialogs on Qt's standard message boxes and QFileDialog. Texts are
// UTF-8. The owner may be null (the boxes shown before the main window is).
class QtUserDialogs : public UserDialogs {
public:
    explicit QtUserDialogs(QWidget* owner = nullptr) : m_owner(owner) {}
    void setOwner(QWidget* owner) { m_owner = owner; }

    void showMessage(const std::string& text) override;
    void showInformation(const std::string& text) override;
    void showError(const std::string& text) override;
    bool executeOpen(FileDialogSettings& dialog) override;
    bool executeSave(FileDialogSettings& dialog) override;

private:
    bool execute(FileDialogSettings& dialog, bool save);

    QWidget* m_owner;
};

// The dialog's filter in Qt's form: each "Description|*.a; *.b" pair becomes
// "Description (*.a *.b)"; shown with the details hidden, the user sees the
// description as written.
QStringList qtNameFilters(const std::string& filter);

}  // namespace sonorix
