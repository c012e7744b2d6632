#pragma once

// The modal boxes and file dialogs of the main window, behind an interface
// so that tests can answer them. The program uses Qt's standard dialogs
// (QtUserDialogs); every box is captioned with the application title.

#include <string>

namespace sonorix {

// The settings of one file dialog, kept by the window between showings (as
// `dlgOpen` and `dlgSave`). `filter` pairs descriptions with patterns,
// "Description|*.a; *.b|Description|*.c"; `filterIndex` counts from 1.
// After a confirmed showing `fileName` holds the full path chosen.
struct FileDialogSettings {
    std::string title;  // empty: the dialog's standard title
    std::string filter;
    int filterIndex = 1;
    std::string defaultExt;  // added to a typed name without an extension
    std::string initialDir;
    std::string fileName;
    bool overwritePrompt = false;  // ask before replacing an existing file
    bool pathMustExist = false;    // the folder of the name typed must exist
    bool hideReadOnly = true;      // no read-only check box
    bool enableSizing = true;      // the dialog can be resized
};

class UserDialogs {
public:
    virtual ~UserDialogs() = default;

    // Plain box: the text, one OK button, no icon.
    virtual void showMessage(const std::string& text) = 0;
    // The platform's information box: information icon, one OK button.
    virtual void showInformation(const std::string& text) = 0;
    // The standard error box: error icon, one OK button. The text is shown
    // as given (see errorBoxText).
    virtual void showError(const std::string& text) = 0;

    // Show a file-open / file-save dialog. True when the user confirmed a
    // file, whose full path is then in dialog.fileName.
    virtual bool executeOpen(FileDialogSettings& dialog) = 0;
    virtual bool executeSave(FileDialogSettings& dialog) = 0;
};

}  // namespace sonorix
