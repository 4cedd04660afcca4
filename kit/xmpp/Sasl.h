#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace kit::xmpp {

// One client-side SASL exchange through GNU SASL. Picks SCRAM-SHA-256, else SCRAM-SHA-1, of what
// the server offers, and PLAIN only over an encrypted stream; a SCRAM exchange ends well only when
// the server's signature verifies. Steps take and give base64 text as the stream does.
class Sasl {
public:
    Sasl();
    ~Sasl();
    Sasl(const Sasl&) = delete;
    Sasl& operator=(const Sasl&) = delete;

    // The mechanism to use of those offered, or a null text when none is acceptable.
    static QString choose(const QStringList& offered, bool encrypted);

    // Starts the exchange; false when GNU SASL cannot.
    bool start(const QString& mechanism, const QString& user, const QString& password);
    enum class Step { Continue, Done, Failed };
    // Feeds the server's data (base64, empty for none) and gives the reply to send in `reply`
    // (base64; "=" for an empty initial response).
    Step step(const QByteArray& serverData, QByteArray& reply);
    const QString& mechanism() const { return mechanism_; }

private:
    void* session_ = nullptr;
    QString mechanism_;
};

}  // namespace kit::xmpp
