#pragma once

// The help viewer's window: a contents tree, a keyword index and a
// full-text search on the left, the topic on the right under Back, Forward
// and Print, all read from one compiled help file. When the file is missing
// or damaged it says so, naming the file, in place of the topic. It follows
// the desktop's font, and the left side is as wide as its titles need.

#include "shell/help/help_book.h"

#include <QString>
#include <QWidget>

#include <memory>

class QAction;
class QLineEdit;
class QListWidget;
class QPrinter;
class QSplitter;
class QListWidgetItem;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QUrl;
class QWebEngineProfile;
class QWebEngineView;

namespace sonorix {

class HelpSchemeHandler;
class HelpSearchPane;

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
    HelpSearchPane* searchPane() const { return m_search; }
    QAction* backAction() const { return m_back; }
    QAction* forwardAction() const { return m_forward; }
    QAction* printAction() const { return m_print; }

    // File > Print of the topic shown: the print dialog, then printTopic.
    void print();
    // Prints the topic shown on `printer`; printed() tells how it went.
    void printTopic(std::unique_ptr<QPrinter> printer);

signals:
    void printed(bool ok);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void clearBook();
    void fillContents();
    void fillIndex();
    void showTopic(const QString& target);
    void showMessage(const QString& message);
    void applyIndexFilter(const QString& text);
    void selectIndexItem(QListWidgetItem* item);
    void followView(const QUrl& url);
    void updateHistoryActions();
    void showFound(const QString& path, const QStringList& words);
    void fitNavigationWidth();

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
    HelpSearchPane* m_search = nullptr;
    QSplitter* m_splitter = nullptr;
    QWebEngineView* m_view = nullptr;
    QAction* m_back = nullptr;
    QAction* m_forward = nullptr;
    QAction* m_print = nullptr;
    std::unique_ptr<QPrinter> m_printer;
    QString m_findText;
    bool m_fitPending = false;
};

}  // namespace sonorix
