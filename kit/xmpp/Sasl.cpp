#include "Sasl.h"

#include <gsasl.h>

#include <mutex>

namespace kit::xmpp {

namespace {

Gsasl* library()
{
    static Gsasl* context = nullptr;
    static std::once_flag once;
    std::call_once(once, [] {
        if (gsasl_init(&context) != GSASL_OK)
            context = nullptr;
    });
    return context;
}

}  // namespace

Sasl::Sasl() = default;

Sasl::~Sasl()
{
    if (session_)
        gsasl_finish(static_cast<Gsasl_session*>(session_));
}

QString Sasl::choose(const QStringList& offered, bool encrypted)
{
    // The stronger hash first; each only when this GNU SASL can speak it.
    for (const char* scram : {"SCRAM-SHA-256", "SCRAM-SHA-1"}) {
        if (offered.contains(QLatin1String(scram)) && library() && gsasl_client_support_p(library(), scram))
            return QString::fromLatin1(scram);
    }
    // A plain password goes out only inside TLS.
    if (encrypted && offered.contains(QLatin1String("PLAIN")))
        return QStringLiteral("PLAIN");
    return QString();
}

bool Sasl::start(const QString& mechanism, const QString& user, const QString& password)
{
    Gsasl* context = library();
    if (!context)
        return false;
    Gsasl_session* session = nullptr;
    if (gsasl_client_start(context, mechanism.toUtf8().constData(), &session) != GSASL_OK)
        return false;
    gsasl_property_set(session, GSASL_AUTHID, user.toUtf8().constData());
    gsasl_property_set(session, GSASL_PASSWORD, password.toUtf8().constData());
    gsasl_property_set(session, GSASL_SERVICE, "xmpp");
    session_ = session;
    mechanism_ = mechanism;
    return true;
}

Sasl::Step Sasl::step(const QByteArray& serverData, QByteArray& reply)
{
    reply.clear();
    if (!session_)
        return Step::Failed;
    char* output = nullptr;
    const QByteArray input = serverData == "=" ? QByteArray() : serverData;
    const int rc = gsasl_step64(static_cast<Gsasl_session*>(session_), input.constData(), &output);
    if (output) {
        reply = QByteArray(output);
        gsasl_free(output);
    }
    if (rc == GSASL_NEEDS_MORE)
        return Step::Continue;
    if (rc == GSASL_OK)
        return Step::Done;
    return Step::Failed;
}

}  // namespace kit::xmpp
