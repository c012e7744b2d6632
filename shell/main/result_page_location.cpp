#include "result_page_location.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>

#include <map>
#include <memory>

namespace sonorix {

namespace {

constexpr int kMostCopies = 99;
const QString kPageStem = QStringLiteral("SonorixFREE");
const QString kPageExtension = QStringLiteral(".html");
const QString kStyleSheetName = QStringLiteral("SonorixFREE.css");

// The pages this process holds, by folder; released, and numbered pages
// removed, when the process ends.
class PageClaims {
public:
    ~PageClaims()
    {
        for (auto& [folder, claim] : m_claims) {
            claim.lock->unlock();
            if (claim.numbered)
                QFile::remove(claim.page);
        }
    }

    QString claim(const QString& folder)
    {
        if (const auto found = m_claims.find(folder); found != m_claims.end())
            return found->second.page;
        for (int copy = 1; copy <= kMostCopies; ++copy) {
            const QString page = folder + kPageStem
                + (copy == 1 ? QString() : QStringLiteral("-%1").arg(copy)) + kPageExtension;
            auto lock = std::make_unique<QLockFile>(page + QStringLiteral(".lock"));
            // Never stale by age, as a copy may run for days; the lock of a
            // killed copy names a process that is gone, and that is stale.
            lock->setStaleLockTime(0);
            if (lock->tryLock(0)) {
                m_claims.emplace(folder, Claim{page, copy != 1, std::move(lock)});
                return page;
            }
            if (lock->error() != QLockFile::LockFailedError)
                break;  // the folder cannot hold a lock file: no claims there
        }
        return folder + kPageStem + kPageExtension;
    }

private:
    struct Claim {
        QString page;
        bool numbered = false;
        std::unique_ptr<QLockFile> lock;
    };
    std::map<QString, Claim> m_claims;
};

PageClaims& pageClaims()
{
    static PageClaims claims;
    return claims;
}

bool folderIsWritable(const QString& folder)
{
    const QFileInfo info(folder);
    return info.isDir() && info.isWritable();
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
    QSaveFile target(folder + kStyleSheetName);
    if (target.open(QIODevice::WriteOnly) && target.write(sheet) == sheet.size())
        target.commit();
}

}  // namespace

std::string claimResultPagePath(const std::string& programFolder, const std::string& dataFolder)
{
    const QString program = QDir::fromNativeSeparators(QString::fromStdString(programFolder));
    QString folder = program;
    if (!dataFolder.empty() && !folderIsWritable(program)) {
        const QString data = QDir::fromNativeSeparators(QString::fromStdString(dataFolder));
        if (QDir().mkpath(data) && folderIsWritable(data)) {
            folder = data;
            copyStyleSheet(program, folder);
        }
    }
    return QDir::toNativeSeparators(pageClaims().claim(folder)).toStdString();
}

}  // namespace sonorix
