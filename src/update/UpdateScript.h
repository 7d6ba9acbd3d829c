#pragma once

#include <QSet>
#include <QString>

#include <functional>

class QTime;

// The script that puts downloaded files in place after the program has
// ended. Entries are collected while the update check runs; the complete
// script (header, entries, footer, deletion of the script files) is made
// once, after exit.
//
// Windows: a batch file started hidden by a one-line VBScript. Executables
// are force-ended by image name, then deleted in a loop that gives up after
// 30 attempts a second apart, copied over and their temporary deleted.
// Other systems: a shell script doing the same steps in the same order; the
// program is ended by its process id.
class UpdateScript {
public:
    enum class Flavour { WindowsBatch, PosixShell };
    // Returns a number in 0 .. n-1.
    using Random = std::function<int(int n)>;

    explicit UpdateScript(Flavour flavour, Random random = {});

    static Flavour nativeFlavour();

    // Shell flavour: the program's own file (relative to the working
    // directory) and process, ended before that file is replaced.
    void setProgram(const QString &relativePath, qint64 pid);

    void appendDelete(const QString &name);
    void appendReplace(const QString &target, const QString &temp);

    bool isEmpty() const { return m_body.isEmpty(); }
    // The entries collected so far.
    const QString &body() const { return m_body; }
    Flavour flavour() const { return m_flavour; }

    // A number in 0 .. n-1 from the script's random source.
    int randomBelow(int n);

    // Windows: the script file names derived from the time of day.
    static QString vbsFileName(const QTime &now);
    static QString batchFileName(const QTime &now);
    static QString vbsText(const QString &batchName);
    QString batchText(const QString &vbsName, const QString &batchName) const;

    // Shell: the complete script, working in workDir and deleting itself.
    static QString shellFileName(const QTime &now);
    QString shellText(const QString &workDir, const QString &scriptName) const;

    // Single-quoted for the shell, whatever the name holds.
    static QString shellQuote(const QString &text);

private:
    int drawLabel();

    Flavour m_flavour;
    Random m_random;
    QString m_body;
    QSet<int> m_labels;
    QString m_program;
    qint64 m_pid = 0;
};
