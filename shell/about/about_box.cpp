// Layout and behaviour of the About box. Positions and sizes are the
// classic dialog's, in pixels at 96 dots per inch.

#include "shell/about/about_box.h"

#include "assets/window_font.h"
#include "shell/about/address_fallback.h"
#include "shell/about/bevel_panel.h"
#include "shell/about/url_label.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

namespace sonorix {

namespace {

const QString kLegalNotice = QStringLiteral("\u00A9 2026 Bluefinch. Free to use and share.");

// The program's icon, drawn for the 65 x 57 area it fills (and for twice
// that on a doubled screen: loading picks the "@2x" file there); a drawn
// stand-in should the picture be missing from the resources.
QPixmap programIconPixmap()
{
    QPixmap picture(QStringLiteral(":/assets/about-icon.png"));
    if (!picture.isNull())
        return picture;
    QPixmap standIn(65, 57);
    standIn.fill(QColor(0, 128, 128));
    QPainter painter(&standIn);
    painter.setPen(Qt::white);
    painter.setFont(QFont(QStringLiteral("Sans"), 28, QFont::Bold));
    painter.drawText(standIn.rect(), Qt::AlignCenter, QStringLiteral("S"));
    return standIn;
}

QLabel* addLabel(const QString& text, int left, int top, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->move(left, top);
    label->adjustSize();
    return label;
}

}  // namespace

TfrmAbout::TfrmAbout(ShellOpener& opener, std::string makerAddress, QWidget* parent)
    : QDialog(parent),
      m_opener(opener),
      m_makerAddress(std::move(makerAddress)),
      m_openFailed(&offerAddressToCopy)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About Sonorix"));
    // A fixed dialog frame: caption and close box, no resizing, no help
    // button.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                   | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFont(classicWindowFont());
    setFixedSize(298, 181);
    setSizeGripEnabled(false);

    m_panel1 = new BevelPanel(BevelPanel::Bevel::Lowered, BevelPanel::Bevel::Raised, this);
    m_panel1->setObjectName(QStringLiteral("Panel1"));
    m_panel1->setGeometry(8, 8, 281, 133);

    m_programIcon = new QLabel(m_panel1);
    m_programIcon->setObjectName(QStringLiteral("ProgramIcon"));
    m_programIcon->setGeometry(8, 8, 65, 57);
    // Drawn at the size shown, so the picture fills the area unstretched.
    m_programIcon->setScaledContents(true);
    m_programIcon->setPixmap(programIconPixmap());

    m_productName = addLabel(QStringLiteral("Sonorix FREE Edition"), 88, 16, m_panel1);
    m_productName->setObjectName(QStringLiteral("ProductName"));
    m_version = addLabel(QStringLiteral("Version 2.0"), 88, 40, m_panel1);
    m_version->setObjectName(QStringLiteral("Version"));
    m_legalNotice = addLabel(kLegalNotice, 8, 80, m_panel1);
    m_legalNotice->setObjectName(QStringLiteral("LegalNotice"));

    m_rzUrlLabel1 = new UrlLabel(QString::fromStdString(m_makerAddress), m_panel1);
    m_rzUrlLabel1->setObjectName(QStringLiteral("RzURLLabel1"));
    m_rzUrlLabel1->move(8, 104);
    m_rzUrlLabel1->adjustSize();
    connect(m_rzUrlLabel1, &UrlLabel::clicked, this, &TfrmAbout::linkClicked);

    m_okButton = new QPushButton(QStringLiteral("OK"), this);
    m_okButton->setObjectName(QStringLiteral("OKButton"));
    m_okButton->setGeometry(111, 148, 75, 25);
    m_okButton->setDefault(true);
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);

    // Centred on the screen of its owner.
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect available = screen->availableGeometry();
        move(available.center() - QPoint(width() / 2, height() / 2));
    }
}

void TfrmAbout::keyPressEvent(QKeyEvent* event)
{
    // No button answers Escape: the box closes through OK or its close box.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmAbout::linkClicked()
{
    const QString address = QString::fromStdString(m_makerAddress);
    if (m_opener.openAddress(m_makerAddress)) {
        m_rzUrlLabel1->setVisited(true);
    } else if (m_openFailed) {
        m_openFailed(this, address);
    }
}

void showAboutBox(QWidget* owner, ShellOpener& opener, const std::string& makerAddress)
{
    TfrmAbout box(opener, makerAddress, owner);
    box.exec();
}

}  // namespace sonorix
