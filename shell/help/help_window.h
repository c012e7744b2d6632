#pragma once

// The help viewer's window: a contents tree and a keyword index on the
// left, the topic on the right, all read from one compiled help file. When
// the file is missing or damaged it says so, naming the file, in place of
// the topic.

#include "shell/help/help_book.h"

#include <QString>
#include <QWidget>

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QUrl;
class QWebEngineProfile;
class QWebEngineView;

namespace sonorix {

class HelpSchemeHandler;

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);
    ~HelpWindow() override;

    // Opens the help file; on failure the window shows its message and
    // keeps no file open. Returns whether the file opened.
    bool openHelpFile(const QString& path);
    bool isOpen() const { return m_book.file != nullptr; }
    QString helpFile() const { return m_helpFile; }
    // Why the last file did not open; empty when it did.
    QString errorMessage() const { return m_errorMessage; }

    // The contents tab, showing the default topic unless a topic of this
    // file is on screen already.
    void showContents();
    // The index tab with `keyword` selected and its topic shown.
    void showIndex(const QString& keyword);

    QTabWidget* navigation() const { return m_navigation; }
    QTreeWidget* contentsTree() const { return m_contents; }
    QListWidget* indexList() const { return m_index; }
    QLineEdit* indexFilter() const { return m_filter; }
    QWebEngineView* view() const { return m_view; }

private:
    void clearBook();
    void fillContents();
    void fillIndex();
    void showTopic(const QString& target);
    void showMessage(const QString& message);
    void applyIndexFilter(const QString& text);
    void selectIndexItem(QListWidgetItem* item);
    void followView(const QUrl& url);

    HelpBook m_book;
    QString m_helpFile;
    QString m_errorMessage;
    bool m_topicShown = false;

    QWebEngineProfile* m_profile = nullptr;
    HelpSchemeHandler* m_handler = nullptr;
    QTabWidget* m_navigation = nullptr;
    QTreeWidget* m_contents = nullptr;
    QLineEdit* m_filter = nullptr;
    QListWidget* m_index = nullptr;
    QWebEngineView* m_view = nullptr;
};

}  // namespace sonorix
