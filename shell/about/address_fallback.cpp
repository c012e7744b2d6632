// The copy-the-address box.

#include "shell/about/address_fallback.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace sonorix {

// Blocks in exec() until the user closes the box, so the caller resumes only afterwards. The box
// lives on the stack; the widgets made with new become its children through the layout and are
// deleted with it.
void offerAddressToCopy(QWidget* parent, const QString& address)
{
    QDialog box(parent);
    box.setWindowTitle(QStringLiteral("Open Web Address"));
    box.setObjectName(QStringLiteral("AddressFallback"));

    auto* text = new QLabel(QStringLiteral("Sonorix could not open a web browser. Copy the address "
                                           "and paste it into the web browser of your choice:"));
    text->setWordWrap(true);
    auto* field = new QLineEdit(address);
    field->setReadOnly(true);
    field->setObjectName(QStringLiteral("Address"));
    field->selectAll();
    auto* copy = new QPushButton(QStringLiteral("&Copy"));
    auto* close = new QPushButton(QStringLiteral("Close"));
    // Enter pressed in the read-only field reaches the default button, so it closes the box.
    close->setDefault(true);
    // Copying leaves the box open, and the whole address is selected again in case the user had
    // marked only part of it.
    QObject::connect(copy, &QPushButton::clicked, &box, [field] {
        QApplication::clipboard()->setText(field->text());
        field->selectAll();
    });
    QObject::connect(close, &QPushButton::clicked, &box, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(copy);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(&box);
    layout->addWidget(text);
    layout->addWidget(field);
    layout->addLayout(buttons);
    box.resize(380, box.sizeHint().height());
    // With the focus in the field, its selected address can be copied from the keyboard at once.
    field->setFocus();
    box.exec();
}

}  // namespace sonorix
