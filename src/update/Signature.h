#pragma once

#include <QByteArray>

// Detached Ed25519 signatures (libsodium): every file the update check
// downloads comes with "<name>.sig", 64 raw bytes, made with the publisher's
// secret key; the program carries only the public key.
namespace Signature {

constexpr int publicKeySize = 32;
constexpr int secretKeySize = 64;
constexpr int signatureSize = 64;

// True only for a well-formed signature of data under the 32-byte key.
bool verify(const QByteArray &data, const QByteArray &signature, const QByteArray &publicKey);

// For the publishing tool and the tests.
bool makeKeyPair(QByteArray *publicKey, QByteArray *secretKey);
QByteArray sign(const QByteArray &data, const QByteArray &secretKey);

} // namespace Signature
