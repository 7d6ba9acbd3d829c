#include "UpdateScript.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QTime>

namespace {

// The scripts are files the program writes and runs: their text is the same
// whatever the language of the window.
const QString kProgramName = QStringLiteral("Marlune多功能调试助手");

QString md5Hex(const QString &text)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toLocal8Bit(), QCryptographicHash::Md5).toHex());
}

QString versionText()
{
    return QStringLiteral("V%1.%2.%3").arg(1).arg(1).arg(5);
}

// Attempts, one second apart, to delete a file the ended program may still
// hold open before giving up on it.
constexpr int deleteAttempts = 30;
// Seconds the shell script waits for the program to end before ending it.
constexpr int exitWait = 10;

} // namespace

UpdateScript::UpdateScript(Flavour flavour, Random random)
    : m_flavour(flavour), m_random(std::move(random))
{
    if (!m_random)
        m_random = [](int n) { return int(QRandomGenerator::global()->bounded(n)); };
}

UpdateScript::Flavour UpdateScript::nativeFlavour()
{
#ifdef Q_OS_WIN
    return Flavour::WindowsBatch;
#else
    return Flavour::PosixShell;
#endif
}

void UpdateScript::setProgram(const QString &relativePath, qint64 pid)
{
    m_program = relativePath;
    m_pid = pid;
}

int UpdateScript::randomBelow(int n)
{
    return m_random(n);
}

int UpdateScript::drawLabel()
{
    // Two loops with one label would make the second goto jump into the
    // first loop, so labels stay distinct within the script.
    for (int i = 0; i < 100; ++i) {
        const int n = randomBelow(1003);
        if (!m_labels.contains(n)) {
            m_labels.insert(n);
            return n;
        }
    }
    int n = 1003;
    while (m_labels.contains(n))
        ++n;
    m_labels.insert(n);
    return n;
}

void UpdateScript::appendDelete(const QString &name)
{
    if (m_flavour == Flavour::WindowsBatch)
        m_body += QStringLiteral("\r\ndel %1").arg(name);
    else
        m_body += QStringLiteral("\nrm -f -- %1").arg(shellQuote(name));
}

void UpdateScript::appendReplace(const QString &target, const QString &temp)
{
    if (m_flavour == Flavour::WindowsBatch) {
        if (!target.contains(QLatin1String(".exe"))) {
            m_body += QStringLiteral("\r\nif exist \"%1\" (del \"%1\" )").arg(target);
            m_body += QStringLiteral("\r\nCOPY /y \"%1\" \"%2\"").arg(temp, target);
            m_body += QStringLiteral("\r\ndel \"%1\"\r\n").arg(temp);
            return;
        }
        const QString n = QString::number(drawLabel());
        m_body += QStringLiteral("\r\ntaskkill /f /im \"%1\"").arg(target);
        m_body += QStringLiteral("\r\nset marlune_tries=0");
        m_body += QStringLiteral("\r\n:loop%1").arg(n);
        m_body += QStringLiteral("\r\nset /a marlune_tries+=1");
        m_body += QStringLiteral("\r\nif %marlune_tries% GTR %1 goto done%2")
                      .arg(deleteAttempts)
                      .arg(n);
        m_body += QStringLiteral("\r\nif %marlune_tries% GTR 1 timeout /t 1 /nobreak >nul");
        m_body += QStringLiteral("\r\nif exist \"%1\" (del \"%1\"  & goto loop%2)").arg(target, n);
        m_body += QStringLiteral("\r\n:done%1").arg(n);
        m_body += QStringLiteral("\r\nCOPY /y \"%1\" \"%2\"").arg(temp, target);
        m_body += QStringLiteral("\r\ndel \"%1\"\r\n").arg(temp);
        return;
    }

    const QString t = shellQuote(target);
    if (!m_program.isEmpty() && target == m_program) {
        m_body
            += QStringLiteral("\nn=0; while kill -0 %1 2>/dev/null && [ $n -lt %2 ]; do sleep 1; "
                              "n=$((n+1)); done; kill -9 %1 2>/dev/null")
                   .arg(m_pid)
                   .arg(exitWait);
        m_body += QStringLiteral("\nn=0; while [ -e %1 ] && [ $n -lt %2 ]; do rm -f -- %1; "
                                 "[ -e %1 ] && sleep 1; n=$((n+1)); done")
                      .arg(t)
                      .arg(deleteAttempts);
    } else {
        m_body += QStringLiteral("\nif [ -e %1 ]; then rm -f -- %1; fi").arg(t);
    }
    m_body += QStringLiteral("\ncp -- %1 %2").arg(shellQuote(temp), t);
    m_body += QStringLiteral("\nrm -f -- %1\n").arg(shellQuote(temp));
}

QString UpdateScript::vbsFileName(const QTime &now)
{
    return md5Hex(now.toString(QStringLiteral("hh:mm:ss"))) + QStringLiteral(".vbs");
}

QString UpdateScript::batchFileName(const QTime &now)
{
    return md5Hex(now.toString(QStringLiteral("hhmmss"))) + QStringLiteral(".bat");
}

QString UpdateScript::shellFileName(const QTime &now)
{
    return md5Hex(now.toString(QStringLiteral("hhmmss"))) + QStringLiteral(".sh");
}

QString UpdateScript::vbsText(const QString &batchName)
{
    return QStringLiteral("CreateObject(\"WScript.Shell\").Run \"%1\",0").arg(batchName);
}

QString UpdateScript::batchText(const QString &vbsName, const QString &batchName) const
{
    QString text = QStringLiteral("@echo off\r\necho 欢迎使用") + kProgramName
        + QStringLiteral("，正在升级中...");
    text += m_body;
    text += QStringLiteral("\r\nCLS\r\necho 欢迎使用") + kProgramName
        + QStringLiteral("，已升级为%1版本.\r\ntimeout /t 1 >nul").arg(versionText());
    text += QStringLiteral("\r\ndel %1").arg(vbsName);
    text += QStringLiteral("\r\ndel %1").arg(batchName);
    return text;
}

QString UpdateScript::shellText(const QString &workDir, const QString &scriptName) const
{
    QString text = QStringLiteral("#!/bin/sh\n# %1: update to %2\ncd %3 || exit 1")
                       .arg(kProgramName, versionText(), shellQuote(workDir));
    text += m_body;
    text += QStringLiteral("\nrm -f -- %1\n").arg(shellQuote(scriptName));
    return text;
}

QString UpdateScript::shellQuote(const QString &text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}
