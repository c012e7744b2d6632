#include "shell/main/result_page_location.h"

#include "lookup/error.h"
#include "platform/program_files.h"
#include "platform/replace_file.h"
#include "platform/user_folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QObject>

#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <memory>

namespace sonorix {

namespace {

constexpr int kMostCopies = 99;
// "SonorixFREE" and ".html": copies after the first put their number between.
const QString kPageStem = QFileInfo(QString::fromUtf8(kResultPageFileName)).completeBaseName();
const QString kPageExtension = "." + QFileInfo(QString::fromUtf8(kResultPageFileName)).suffix();
const QString kStyleSheetName = QString::fromUtf8(kStyleSheetFileName);

// One claimed page: its lock, held until the last window that uses it goes.
class PageClaim {
public:
    PageClaim(QString page, bool numbered, std::unique_ptr<QLockFile> lock)
        : m_page(std::move(page)), m_numbered(numbered), m_lock(std::move(lock))
    {}
    ~PageClaim()
    {
        m_lock->unlock();
        if (m_numbered)
            QFile::remove(m_page);
    }
    const QString& page() const { return m_page; }

private:
    QString m_page;
    bool m_numbered;
    std::unique_ptr<QLockFile> m_lock;
};

// Keeps a claim alive for as long as its owner, a window.
class ClaimHolder : public QObject {
public:
    ClaimHolder(std::shared_ptr<PageClaim> claim, QObject& owner) : QObject(&owner), m_claim(std::move(claim))
    {}

private:
    std::shared_ptr<PageClaim> m_claim;
};

// The claims of this process, by folder.
std::map<QString, std::weak_ptr<PageClaim>>& claims()
{
    static std::map<QString, std::weak_ptr<PageClaim>> held;
    return held;
}

std::shared_ptr<PageClaim> claimPage(const QString& folder)
{
    if (auto held = claims()[folder].lock())
        return held;
    for (int copy = 1; copy <= kMostCopies; ++copy) {
        const QString page = folder + kPageStem + (copy == 1 ? QString() : QStringLiteral("-%1").arg(copy))
                             + kPageExtension;
        auto lock = std::make_unique<QLockFile>(page + QStringLiteral(".lock"));
        // Never stale by age, as a copy may run for days; the lock of a
        // killed copy names a process that is gone, and that is stale.
        lock->setStaleLockTime(0);
        if (lock->tryLock(0)) {
            auto claim = std::make_shared<PageClaim>(page, copy != 1, std::move(lock));
            claims()[folder] = claim;
            return claim;
        }
        if (lock->error() != QLockFile::LockFailedError)
            break;  // the folder cannot hold a lock file: no claims there
    }
    return nullptr;
}

// The program folder holds the pages only when this user may write there
// and nobody else may: in a folder that others can change, they could put a
// link or a pipe at the page's name between two searches.
bool folderIsOurs(const QString& folder)
{
    struct stat info {};
    const QByteArray path = QFile::encodeName(folder);
    return ::stat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode)
           && ::access(path.constData(), W_OK) == 0 && !othersMayWrite(path.constData());
}

// The user's data folder, made private when missing; false when it cannot
// be used (not the user's own, or others may change it).
bool dataFolderIsUsable(const QString& folder)
{
    try {
        ensurePrivateFolder(QFile::encodeName(folder).toStdString());
        return true;
    } catch (const Error&) {
        return false;
    }
}

// Puts the program's style sheet beside pages in `folder`, unless an
// identical one is there already. A failure leaves pages unstyled, nothing
// worse.
void copyStyleSheet(const QString& programFolder, const QString& folder)
{
    QFile source(programFolder + kStyleSheetName);
    if (!source.open(QIODevice::ReadOnly))
        return;
    const QByteArray sheet = source.readAll();
    QFile existing(folder + kStyleSheetName);
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == sheet)
        return;
    existing.close();
    try {
        replaceFile(QFile::encodeName(folder + kStyleSheetName).toStdString(), sheet.toStdString());
    } catch (const Error&) {
    }
}

}  // namespace

std::string claimResultPagePath(const std::string& programFolder, const std::string& dataFolder,
                                QObject& owner)
{
    const QString program = QDir::fromNativeSeparators(QString::fromStdString(programFolder));
    QString folder = program;
    if (!dataFolder.empty() && !folderIsOurs(program)) {
        const QString data = QDir::fromNativeSeparators(QString::fromStdString(dataFolder));
        if (dataFolderIsUsable(data)) {
            folder = data;
            copyStyleSheet(program, folder);
        }
    }
    // Pages of copies that were killed in mid-write.
    removeStaleTemporaries(QFile::encodeName(folder).toStdString());
    QString page = folder + kPageStem + kPageExtension;
    if (auto claim = claimPage(folder)) {
        page = claim->page();
        new ClaimHolder(std::move(claim), owner);
    }
    return QDir::toNativeSeparators(page).toStdString();
}

}  // namespace sonorix
