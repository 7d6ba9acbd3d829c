#include "UpdateFiles.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

struct KnownFile {
    int version;
    const char *remote;
    // The installed file's name, the same in every language: a translated
    // name would put the update beside the file it should replace.
    const char *local;
};

const KnownFile knownFiles[] = {
    {115, "main.exe", "Marlune多功能调试助手.exe"},
    {115, "qwt.dll", nullptr},
    {100, "specificationV1.0.pdf", "多功能调试助手V1.0.pdf"},
};

const KnownFile *find(const QString &remoteName)
{
    for (const KnownFile &f : knownFiles) {
        if (remoteName == QLatin1String(f.remote))
            return &f;
    }
    return nullptr;
}

} // namespace

namespace UpdateFiles {

int installedVersion(const QString &remoteName)
{
    const KnownFile *f = find(remoteName);
    return f ? f->version : 0;
}

QString localName(const QString &remoteName)
{
    const KnownFile *f = find(remoteName);
    if (!f || !f->local)
        return remoteName;
    return QString::fromUtf8(f->local);
}

bool isPlainName(const QString &name, Use use)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\')))
        return false;
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
        // "#" would end the URL's path.
        if (QStringLiteral(":\"%&|<>^*?#").contains(c))
            return false;
        // The delete line is unquoted: the command interpreter splits at
        // blanks, commas, semicolons and equals signs, and del takes each part.
        if (use == Use::Delete && (c.isSpace() || QStringLiteral(",;=").contains(c)))
            return false;
    }
    // "..", "." and an empty part (a doubled or trailing separator) name a
    // folder, not a file in one. Windows drops a part's trailing dots and
    // blanks ("main.exe." is "main.exe"), and a device name with any
    // extension ("nul.txt", "com1.dll") is the device, not a file.
    static const QRegularExpression device(
        QStringLiteral("^(con|prn|aux|nul|conin\\$|conout\\$|com[0-9\u00b9\u00b2\u00b3]|"
                       "lpt[0-9\u00b9\u00b2\u00b3])( *\\..*)?$"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression separator(QStringLiteral("[/\\\\]"));
    const QStringList parts = name.split(separator);
    for (const QString &part : parts) {
        if (part.isEmpty() || part.endsWith(QLatin1Char('.')) || part.endsWith(QLatin1Char(' '))
            || device.match(part).hasMatch())
            return false;
    }
    return true;
}

} // namespace UpdateFiles
