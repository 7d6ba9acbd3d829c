#pragma once

#include "UpdateScript.h"

#include <QByteArray>
#include <QObject>
#include <QSet>
#include <QStringList>

class Download;
class QTime;

struct UpdateConfig {
    // Folder on the update server holding "updata.cfg" and the files, ending
    // in "/". Empty: the check does nothing.
    QString baseUrl;
    // Ed25519 key the downloads must be signed with; without a 32-byte key
    // the check does nothing.
    QByteArray publicKey;
    // Where temporary files and the script go and names are relative to.
    QString workDir;
    // The running executable (absolute) and its process id.
    QString programPath;
    qint64 pid = 0;
    UpdateScript::Flavour flavour = UpdateScript::nativeFlavour();
    UpdateScript::Random random;
};

// The silent update check. start() fetches the update description and walks
// its lines ("version,remote name,action[,local name]", CR LF separated),
// fetching one newer file at a time; each file, the description included,
// must come with a valid detached signature "<name>.sig" or it is dropped.
// Verified files are written to temporary files in the working directory and
// the script entries that put them in place are collected. After the program
// has done its exit work, runPendingScript() writes and starts that script.
class Updater : public QObject {
    Q_OBJECT
public:
    explicit Updater(const UpdateConfig &config, QObject *parent = nullptr);
    ~Updater() override;

    // The build's settings, the current working directory and this process.
    static UpdateConfig buildConfig();

    bool isEnabled() const;
    void start();
    // True from start() until the walk has ended.
    bool isWalking() const { return m_walking; }
    const UpdateScript &script() const { return m_script; }

    // Writes the pending script (Windows: the batch file and the VBScript
    // that starts it hidden) into the working directory and returns the file
    // to start, or an empty string when nothing is pending or a file could
    // not be written.
    QString writePendingScript(const QTime &now);
    // The after-exit step: writes the pending script and starts it detached.
    // Call it only once everything that must reach the disk has been written.
    bool runPendingScript();

signals:
    void walkEnded();

private slots:
    void updatacfg_downresult(bool ok);
    void updata_downresult(bool ok);

private:
    enum class Fetch { None, Description, DescriptionSignature, File, FileSignature };

    void walk();
    void endWalk();
    void install(const QByteArray &data);
    QString writeTemporary(const QByteArray &data, const QString &target);
    QString programTarget() const;
    QString pathOf(const QString &name) const;

    UpdateConfig m_config;
    UpdateScript m_script;
    Download *updatacfg_download = nullptr;
    Download *updata_download = nullptr;
    QStringList updata_lines;
    QStringList updata_fields;
    int updata_index = 0;
    Fetch m_fetch = Fetch::None;
    QByteArray m_unverified; // body waiting for its signature
    QSet<QString> m_temporaries;
    bool m_walking = false;
    bool m_scriptStarted = false;
};
