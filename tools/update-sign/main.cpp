// Makes the publisher's key pair and signs update files.
//
//   marlune-update-sign keygen SECRET_KEY_FILE
//       writes a new secret key and prints the public key (64 hex digits)
//       for the build setting MARLUNE_UPDATE_PUBLIC_KEY
//   marlune-update-sign sign SECRET_KEY_FILE FILE...
//       writes FILE.sig beside each FILE
#include "Signature.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

namespace {

int fail(const QString &message)
{
    QTextStream(stderr) << message << '\n';
    return 1;
}

QByteArray readAll(const QString &path, bool *ok)
{
    QFile f(path);
    *ok = f.open(QIODevice::ReadOnly);
    return *ok ? f.readAll() : QByteArray();
}

bool writeAll(const QString &path, const QByteArray &bytes, QFile::Permissions permissions = {})
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    if (permissions && !f.setPermissions(permissions))
        return false;
    return f.write(bytes) == bytes.size() && f.flush();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString command = args.value(1);
    if (command == QLatin1String("keygen") && args.size() == 3) {
        if (QFile::exists(args.at(2)))
            return fail(QStringLiteral("%1 exists; not overwritten").arg(args.at(2)));
        QByteArray publicKey, secretKey;
        if (!Signature::makeKeyPair(&publicKey, &secretKey))
            return fail(QStringLiteral("no key pair made"));
        if (!writeAll(args.at(2), secretKey, QFile::ReadOwner | QFile::WriteOwner))
            return fail(QStringLiteral("cannot write %1").arg(args.at(2)));
        QTextStream(stdout) << publicKey.toHex() << '\n';
        return 0;
    }
    if (command == QLatin1String("sign") && args.size() >= 4) {
        bool ok;
        const QByteArray secretKey = readAll(args.at(2), &ok);
        if (!ok || secretKey.size() != Signature::secretKeySize)
            return fail(QStringLiteral("%1 is not a secret key").arg(args.at(2)));
        for (int i = 3; i < args.size(); ++i) {
            const QByteArray data = readAll(args.at(i), &ok);
            if (!ok)
                return fail(QStringLiteral("cannot read %1").arg(args.at(i)));
            if (!writeAll(args.at(i) + QStringLiteral(".sig"), Signature::sign(data, secretKey)))
                return fail(QStringLiteral("cannot write %1.sig").arg(args.at(i)));
        }
        return 0;
    }
    return fail(QStringLiteral("usage: marlune-update-sign keygen SECRET_KEY_FILE\n"
                               "       marlune-update-sign sign SECRET_KEY_FILE FILE..."));
}
