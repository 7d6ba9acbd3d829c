// The update description "updata.cfg" as the update check walks it: lines
// "version,remote name,action[,local name]" separated by CR LF. Every name
// that the plain-name rule lets through goes into a download URL and into
// the update script of both flavours, and must stay inside the update
// folder and the working directory there: one file per delete line, no
// parent folder, no second command.
#include "FuzzCheck.h"
#include "UpdateFiles.h"
#include "UpdateScript.h"

#include "Conversions.h"

#include <QDir>
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

namespace {

const QString workDir = QStringLiteral("/w/marlune");
const QString baseUrl = QStringLiteral("https://updates.example/marlune/");

// A part that names a folder instead of a file: "..", ".", or an empty
// part (a leading, doubled or trailing separator).
bool namesFolder(const QString &name)
{
    static const QRegularExpression separator(QStringLiteral("[/\\\\]"));
    const QStringList parts = name.split(separator);
    return parts.contains(QStringLiteral("..")) || parts.contains(QStringLiteral("."))
        || parts.contains(QString());
}

// A name that is fine for a file, as the program resolves it.
void checkFile(const QString &name)
{
    FUZZ_CHECK(!namesFolder(name));
    QString relative = name;
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString path = QDir::cleanPath(QDir(workDir).filePath(relative));
    FUZZ_CHECK(path.startsWith(workDir + QLatin1Char('/')));
    // Inside double quotes the command interpreter still expands % and
    // ends the quote at ".
    FUZZ_CHECK(!name.contains(QLatin1Char('"')) && !name.contains(QLatin1Char('%')));
}

void checkUrl(const QString &remote)
{
    const QUrl base(baseUrl);
    const QUrl url = QUrl(baseUrl + remote).adjusted(QUrl::NormalizePathSegments);
    FUZZ_CHECK(url.isValid() && url.scheme() == base.scheme() && url.host() == base.host());
    FUZZ_CHECK(url.path().startsWith(base.path()) && url.path().size() > base.path().size());
    FUZZ_CHECK(!url.hasQuery() && !url.hasFragment() && url.userInfo().isEmpty());
}

// The batch's delete line leaves the name unquoted: the command interpreter
// splits it at blanks, commas, semicolons and equals signs, and del takes
// each part as a file.
void checkBatchDelete(const QString &name)
{
    static const QRegularExpression separators(QStringLiteral("[\\s,;=]"));
    FUZZ_CHECK(!name.contains(separators));
    checkFile(name);
}

int fixedRandom(int n)
{
    static unsigned state = 1;
    state = state * 1103515245u + 12345u;
    return int((state >> 16) % unsigned(n));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using UpdateFiles::Use;
    const QByteArray description(reinterpret_cast<const char *>(data), int(size));
    const QStringList lines = bytes_to_text(description).split(QStringLiteral("\r\n"));

    UpdateScript batch(UpdateScript::Flavour::WindowsBatch, fixedRandom);
    UpdateScript shell(UpdateScript::Flavour::PosixShell, fixedRandom);
    shell.setProgram(QStringLiteral("marlune-assistant"), 42);

    // The same decisions as the update check's walk, line by line.
    for (const QString &line : lines) {
        const QStringList fields = line.split(QLatin1Char(','));
        if (fields.size() < 3)
            break;
        const QString &remote = fields.at(1);
        const QString &action = fields.at(2);
        if (action == QLatin1String("3")) {
            if (!UpdateFiles::isPlainName(remote, Use::Delete))
                continue;
            const QString local = UpdateFiles::localName(remote);
            checkBatchDelete(local);
            batch.appendDelete(local);
            shell.appendDelete(local);
            continue;
        }
        const bool plain = UpdateFiles::isPlainName(remote)
            && (action != QLatin1String("1")
                || (fields.size() > 3 && UpdateFiles::isPlainName(fields.at(3))));
        if (!plain)
            continue;
        checkUrl(remote);
        checkUrl(remote + QStringLiteral(".sig"));
        if (UpdateFiles::installedVersion(remote) >= fields.at(0).toInt())
            continue;
        if (action == QLatin1String("1")) {
            checkFile(fields.at(3));
            batch.appendReplace(fields.at(3), QStringLiteral("123"));
            shell.appendReplace(fields.at(3), QStringLiteral("123"));
        }
    }
    batch.batchText(QStringLiteral("a.vbs"), QStringLiteral("a.bat"));
    shell.shellText(workDir, QStringLiteral("a.sh"));
    return 0;
}
