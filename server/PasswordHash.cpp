/*
 * Makes and checks the salted Argon2id strings that stand for passwords. A slow check that
 * succeeds leaves a keyed digest of the pair in a process-wide set, and later checks of the same
 * pair are answered from there. Key and set live in one Memory object, built on first use, with a
 * mutex around the set. Failed checks are not remembered, so a wrong text in the right form is
 * hashed anew when it comes again.
 */
#include "PasswordHash.h"

#include "ServerKeys.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QSet>

#include <sodium.h>

#include <array>
#include <atomic>
#include <mutex>
#include <stdexcept>

namespace quvan::server {

namespace {

constexpr char kStoredPrefix[] = "$argon2id$";
// Pairs found right, at most; past that the memory starts over (the next checks are slow again).
constexpr qsizetype kMaxRemembered = 4096;

void ensureSodium()
{
    // sodium_init answers 1 when the library is already initialised, so only a negative result is
    // a failure; the static runs it once, even with several threads arriving together.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("libsodium cannot start");
}

struct Memory {
    std::mutex mutex;
    std::array<unsigned char, crypto_generichash_KEYBYTES> key{};
    QSet<QByteArray> right;

    Memory()
    {
        ensureSodium();
        randombytes_buf(key.data(), key.size());
    }
};

std::atomic<PasswordHash::Strength>& strengthSetting()
{
    static std::atomic<PasswordHash::Strength> strength{PasswordHash::Strength::Full};
    return strength;
}

Memory& memory()
{
    static Memory m;
    return m;
}

QByteArray pairDigest(const QString& sent, const QString& stored)
{
    // Lower-cased like the text that store() and verify() hash, so one password sent in either hex
    // case finds the same entry.
    return PasswordHash::keyedDigest({stored, sent.toLower()});
}

}  // namespace

QString PasswordHash::md5Hex(const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

QString PasswordHash::of(const QString& password)
{
    return md5Hex(md5Hex(md5Hex(password)));
}

bool PasswordHash::isAppForm(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9A-Fa-f]{32}$"));
    return pattern.match(text).hasMatch();
}

void PasswordHash::setStrength(Strength strength)
{
    strengthSetting() = strength;
}

PasswordHash::Strength PasswordHash::strength()
{
    return strengthSetting();
}

QString PasswordHash::store(const QString& sent)
{
    ensureSodium();
    const QByteArray text = sent.toLower().toUtf8();
    const bool full = strength() == Strength::Full;
    const unsigned long long passes = full ? kPasses : crypto_pwhash_OPSLIMIT_MIN;
    const std::size_t memory = full ? kMemoryBytes : crypto_pwhash_MEMLIMIT_MIN;
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, text.constData(), static_cast<unsigned long long>(text.size()), passes, memory) != 0)
        throw std::runtime_error("no memory for a password hash");
    return QString::fromLatin1(out);
}

bool PasswordHash::isStored(const QString& value)
{
    // crypto_pwhash_STRBYTES counts the closing NUL, so the string's own characters must come to
    // less.
    return value.startsWith(QLatin1String(kStoredPrefix)) &&
        value.size() < static_cast<qsizetype>(crypto_pwhash_STRBYTES);
}

bool PasswordHash::verify(const QString& sent, const QString& stored)
{
    if (!isAppForm(sent) || !isStored(stored))
        return false;
    if (remembered(sent, stored))
        return true;
    const QByteArray encoded = stored.toLatin1();
    const QByteArray text = sent.toLower().toUtf8();
    if (crypto_pwhash_str_verify(encoded.constData(), text.constData(), static_cast<unsigned long long>(text.size())) !=
        0)
        return false;
    const QByteArray digest = pairDigest(sent, stored);
    Memory& m = memory();
    // The lock is taken only after the slow hash, so parallel checks do not wait for one
    // another's.
    const std::lock_guard lock(m.mutex);
    if (m.right.size() >= kMaxRemembered)
        m.right.clear();
    m.right.insert(digest);
    return true;
}

bool PasswordHash::remembered(const QString& sent, const QString& stored)
{
    if (!isAppForm(sent) || !isStored(stored))
        return false;
    const QByteArray digest = pairDigest(sent, stored);
    Memory& m = memory();
    const std::lock_guard lock(m.mutex);
    return m.right.contains(digest);
}

QByteArray PasswordHash::keyedDigest(std::initializer_list<QString> parts)
{
    // Read without the mutex: the key is written once, in Memory's constructor, and does not
    // change after.
    const Memory& m = memory();
    return ServerKeys::digestUnder(
        QByteArray(reinterpret_cast<const char*>(m.key.data()), static_cast<qsizetype>(m.key.size())), parts);
}

}  // namespace quvan::server
