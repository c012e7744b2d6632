#pragma once

// The About box: product name, version, the maker's notice and a link to
// the maker's web address. One box is made for each showing and destroyed
// after it, so every showing starts with the link unvisited.

#include "lookup/maker.h"
#include "platform/shell_open.h"

#include <QDialog>

#include <functional>
#include <string>

class QLabel;
class QPushButton;

namespace sonorix {

class BevelPanel;
class UrlLabel;

class TfrmAbout : public QDialog {
    Q_OBJECT
public:
    // Called with the box and the address when the shell could not open it.
    using OpenFailedHandler = std::function<void(QWidget* box, const QString& address)>;

    explicit TfrmAbout(ShellOpener& opener, std::string makerAddress = kDefaultMakerAddress,
                       QWidget* parent = nullptr);

    // Replaces the default offer (a box with the address to copy).
    void setOpenFailedHandler(OpenFailedHandler handler) { m_openFailed = std::move(handler); }

    BevelPanel* panel() const { return m_panel1; }
    QLabel* programIcon() const { return m_programIcon; }
    QLabel* productName() const { return m_productName; }
    QLabel* version() const { return m_version; }
    QLabel* legalNotice() const { return m_legalNotice; }
    UrlLabel* link() const { return m_rzUrlLabel1; }
    QPushButton* okButton() const { return m_okButton; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void linkClicked();

    ShellOpener& m_opener;
    std::string m_makerAddress;
    OpenFailedHandler m_openFailed;

    BevelPanel* m_panel1 = nullptr;
    QLabel* m_programIcon = nullptr;
    QLabel* m_productName = nullptr;
    QLabel* m_version = nullptr;
    QLabel* m_legalNotice = nullptr;
    UrlLabel* m_rzUrlLabel1 = nullptr;
    QPushButton* m_okButton = nullptr;
};

// Help > About: makes the box over `owner`, shows it modally, and destroys
// it when it closes (also when showing it fails).
void showAboutBox(QWidget* owner, ShellOpener& opener,
                  const std::string& makerAddress = kDefaultMakerAddress);

}  // namespace sonorix
