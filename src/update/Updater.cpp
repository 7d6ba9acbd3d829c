#include "Updater.h"

#include "Conversions.h"
#include "Download.h"
#include "Signature.h"
#include "UpdateBuildSettings.h"
#include "UpdateFiles.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTime>
#include <QUrl>

#include <utility>

namespace {

// No file of ours comes near this; a larger body is not an update.
constexpr qint64 maximumFileSize = 512 * 1024 * 1024;
// Signatures and the description are small.
constexpr qint64 maximumSmallSize = 1024 * 1024;

bool writeWhole(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const bool ok = f.write(bytes) == bytes.size();
    f.close();
    return ok && f.error() == QFile::NoError;
}

} // namespace

Updater::Updater(const UpdateConfig &config, QObject *parent)
    : QObject(parent), m_config(config), m_script(config.flavour, config.random)
{
    if (!m_config.baseUrl.isEmpty() && !m_config.baseUrl.endsWith(QLatin1Char('/')))
        m_config.baseUrl += QLatin1Char('/');
    m_script.setProgram(programTarget(), m_config.pid);
}

Updater::~Updater() = default;

UpdateConfig Updater::buildConfig()
{
    UpdateConfig c;
    c.baseUrl = QString::fromUtf8(MARLUNE_UPDATE_BASE_URL);
    c.publicKey = QByteArray::fromHex(MARLUNE_UPDATE_PUBLIC_KEY);
    c.workDir = QDir::currentPath();
    c.programPath = QCoreApplication::applicationFilePath();
    c.pid = QCoreApplication::applicationPid();
    return c;
}

bool Updater::isEnabled() const
{
    return !m_config.baseUrl.isEmpty() && m_config.publicKey.size() == Signature::publicKeySize;
}

void Updater::start()
{
    if (!isEnabled() || updatacfg_download)
        return;
    m_walking = true;
    updatacfg_download = new Download(QUrl(), this);
    updatacfg_download->setMaximumSize(maximumSmallSize);
    connect(updatacfg_download, &Download::downresult, this, &Updater::updatacfg_downresult);
    updata_download = new Download(QUrl(), this);
    connect(updata_download, &Download::downresult, this, &Updater::updata_downresult);
    m_fetch = Fetch::Description;
    updatacfg_download->get(QUrl(m_config.baseUrl + QStringLiteral("updata.cfg")));
}

void Updater::updatacfg_downresult(bool ok)
{
    const QByteArray data = updatacfg_download->takeData();
    if (!ok) {
        endWalk();
        return;
    }
    if (m_fetch == Fetch::Description) {
        m_unverified = data;
        m_fetch = Fetch::DescriptionSignature;
        updatacfg_download->get(QUrl(m_config.baseUrl + QStringLiteral("updata.cfg.sig")));
        return;
    }
    const QByteArray description = std::exchange(m_unverified, QByteArray());
    m_fetch = Fetch::None;
    if (!Signature::verify(description, data, m_config.publicKey)) {
        qDebug() << "update description: bad signature";
        endWalk();
        return;
    }
    updata_lines = bytes_to_text(description).split(QStringLiteral("\r\n"));
    updata_index = 0;
    walk();
}

void Updater::updata_downresult(bool ok)
{
    const QByteArray data = updata_download->takeData();
    if (ok && m_fetch == Fetch::File) {
        m_unverified = data;
        m_fetch = Fetch::FileSignature;
        updata_download->get(QUrl(m_config.baseUrl + updata_fields.at(1) + QStringLiteral(".sig")));
        return;
    }
    const QByteArray file = std::exchange(m_unverified, QByteArray());
    const bool wasSignature = m_fetch == Fetch::FileSignature;
    m_fetch = Fetch::None;
    ++updata_index;
    if (!ok)
        qDebug() << "error";
    else if (wasSignature && !Signature::verify(file, data, m_config.publicKey))
        qDebug() << "update" << updata_fields.at(1) << ": bad signature, dropped";
    else if (wasSignature)
        install(file);
    walk();
}

void Updater::walk()
{
    using UpdateFiles::Use;
    while (updata_index < updata_lines.size()) {
        updata_fields = updata_lines.at(updata_index).split(QLatin1Char(','));
        if (updata_fields.size() < 3)
            break;
        const QString &remote = updata_fields.at(1);
        const QString &action = updata_fields.at(2);
        const bool plain = action == QLatin1String("3")
            ? UpdateFiles::isPlainName(remote, Use::Delete)
            : UpdateFiles::isPlainName(remote)
                && (action != QLatin1String("1")
                    || (updata_fields.size() > 3 && UpdateFiles::isPlainName(updata_fields.at(3))));
        if (!plain) {
            ++updata_index;
            continue;
        }
        if (action == QLatin1String("3")) {
            const QString local = UpdateFiles::localName(remote);
            if (QFile::exists(pathOf(local)))
                m_script.appendDelete(local);
        } else if (UpdateFiles::installedVersion(remote) < updata_fields.at(0).toInt()) {
            m_fetch = Fetch::File;
            updata_download->setMaximumSize(maximumFileSize);
            updata_download->get(QUrl(m_config.baseUrl + remote));
            return;
        }
        ++updata_index;
    }
    endWalk();
}

void Updater::endWalk()
{
    m_fetch = Fetch::None;
    if (!m_walking)
        return;
    m_walking = false;
    emit walkEnded();
}

void Updater::install(const QByteArray &data)
{
    const QString &action = updata_fields.at(2);
    QString target;
    if (action == QLatin1String("1"))
        target = updata_fields.at(3);
    else if (action == QLatin1String("2"))
        target = programTarget();
    else
        return;
    if (!UpdateFiles::isPlainName(target)) {
        qDebug() << "update: the program is not inside the working directory, not replaced";
        return;
    }
    const QString temp = writeTemporary(data, target);
    if (!temp.isEmpty())
        m_script.appendReplace(target, temp);
}

QString Updater::writeTemporary(const QByteArray &data, const QString &target)
{
    // A fresh name each time: neither an earlier temporary of this run nor a
    // file that happens to be there is overwritten.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const QString name = QString::number(m_script.randomBelow(1000));
        if (m_temporaries.contains(name))
            continue;
        QFile f(pathOf(name));
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            continue;
        m_temporaries.insert(name);
        const bool written = f.write(data) == data.size();
        f.close();
        if (!written || f.error() != QFile::NoError) {
            f.remove();
            return {};
        }
        // The copy keeps the temporary's mode, so an executable stays one.
        if (QFile::exists(pathOf(target)))
            f.setPermissions(QFile::permissions(pathOf(target)));
        return name;
    }
    return {};
}

QString Updater::programTarget() const
{
    if (m_config.programPath.isEmpty())
        return {};
    const QString dir = QDir::cleanPath(m_config.workDir) + QLatin1Char('/');
    const QString exe = QDir::cleanPath(m_config.programPath);
    return exe.startsWith(dir) ? exe.mid(dir.size()) : exe;
}

QString Updater::pathOf(const QString &name) const
{
    return QDir(m_config.workDir).filePath(name);
}

QString Updater::writePendingScript(const QTime &now)
{
    if (m_script.isEmpty())
        return {};
    if (m_script.flavour() == UpdateScript::Flavour::WindowsBatch) {
        const QString vbs = UpdateScript::vbsFileName(now);
        const QString bat = UpdateScript::batchFileName(now);
        if (!writeWhole(pathOf(vbs), text_to_bytes(UpdateScript::vbsText(bat))))
            return {};
        if (!writeWhole(pathOf(bat), text_to_bytes(m_script.batchText(vbs, bat))))
            return {};
        return vbs;
    }
    const QString sh = UpdateScript::shellFileName(now);
    const QString text = m_script.shellText(QDir(m_config.workDir).absolutePath(), sh);
    return writeWhole(pathOf(sh), QFile::encodeName(text)) ? sh : QString();
}

bool Updater::runPendingScript()
{
    if (m_scriptStarted)
        return false;
    const QString script = writePendingScript(QTime::currentTime());
    if (script.isEmpty())
        return false;
    m_scriptStarted = true;
    const QString path = QDir::toNativeSeparators(pathOf(script));
    if (m_script.flavour() == UpdateScript::Flavour::WindowsBatch)
        return QProcess::startDetached(QStringLiteral("wscript.exe"), {path}, m_config.workDir);
    return QProcess::startDetached(QStringLiteral("/bin/sh"), {path}, m_config.workDir);
}
