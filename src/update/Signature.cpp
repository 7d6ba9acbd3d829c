#include "Signature.h"

#include <sodium.h>

namespace {

bool ready()
{
    static const bool ok = sodium_init() >= 0;
    return ok;
}

const unsigned char *bytes(const QByteArray &a)
{
    return reinterpret_cast<const unsigned char *>(a.constData());
}

} // namespace

namespace Signature {

static_assert(publicKeySize == crypto_sign_PUBLICKEYBYTES, "Ed25519 public key size");
static_assert(secretKeySize == crypto_sign_SECRETKEYBYTES, "Ed25519 secret key size");
static_assert(signatureSize == crypto_sign_BYTES, "Ed25519 signature size");

bool verify(const QByteArray &data, const QByteArray &signature, const QByteArray &publicKey)
{
    if (!ready() || signature.size() != signatureSize || publicKey.size() != publicKeySize)
        return false;
    return crypto_sign_verify_detached(
               bytes(signature), bytes(data), size_t(data.size()), bytes(publicKey))
        == 0;
}

bool makeKeyPair(QByteArray *publicKey, QByteArray *secretKey)
{
    if (!ready())
        return false;
    publicKey->resize(publicKeySize);
    secretKey->resize(secretKeySize);
    return crypto_sign_keypair(reinterpret_cast<unsigned char *>(publicKey->data()),
               reinterpret_cast<unsigned char *>(secretKey->data()))
        == 0;
}

QByteArray sign(const QByteArray &data, const QByteArray &secretKey)
{
    if (!ready() || secretKey.size() != secretKeySize)
        return {};
    QByteArray signature(signatureSize, '\0');
    crypto_sign_detached(reinterpret_cast<unsigned char *>(signature.data()), nullptr, bytes(data),
        size_t(data.size()), bytes(secretKey));
    return signature;
}

} // namespace Signature
