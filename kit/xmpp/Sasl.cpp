/*
 * Runs the client side of an XMPP sign-in through GNU SASL, which is loaded at run time and shared
 * by the process. The caller picks a mechanism with choose(), hands it to start() with the
 * credentials, then feeds each server message to step() and sends the replies until the result is
 * Done or Failed. The library session made by start() is released by the destructor.
 */
#include "Sasl.h"

#include "kit/foundation/SystemLibrary.h"

#include <gsasl.h>

namespace kit::xmpp {

namespace {

// GNU SASL, loaded with the first sign-in, and its one context for the process.
struct GnuSasl {
    decltype(&::gsasl_init) init = nullptr;
    decltype(&::gsasl_client_support_p) clientSupports = nullptr;
    decltype(&::gsasl_client_start) clientStart = nullptr;
    decltype(&::gsasl_property_set) propertySet = nullptr;
    decltype(&::gsasl_step64) step64 = nullptr;
    decltype(&::gsasl_free) free = nullptr;
    decltype(&::gsasl_finish) finish = nullptr;
    Gsasl* context = nullptr;
};

// Null when GNU SASL cannot be loaded (said in the log) or set up: then no mechanism is offered.
const GnuSasl* gsasl()
{
    return SystemLibrary::table<GnuSasl>(
        KIT_GSASL_SONAME, QStringLiteral("XMPP sign-in"), [](const SystemLibrary& file, GnuSasl& sasl) {
            // The && chain stops at the first symbol not found, so init, which stands last, is
            // never called through a null pointer.
            return file.find("gsasl_init", sasl.init) && file.find("gsasl_client_support_p", sasl.clientSupports) &&
                file.find("gsasl_client_start", sasl.clientStart) &&
                file.find("gsasl_property_set", sasl.propertySet) && file.find("gsasl_step64", sasl.step64) &&
                file.find("gsasl_free", sasl.free) && file.find("gsasl_finish", sasl.finish) &&
                sasl.init(&sasl.context) == GSASL_OK;
        });
}

}  // namespace

Sasl::Sasl() = default;

Sasl::~Sasl()
{
    // A session exists only if start() got the library, so the table is not null here.
    if (session_)
        gsasl()->finish(static_cast<Gsasl_session*>(session_));
}

QString Sasl::choose(const QStringList& offered, bool encrypted)
{
    // The stronger hash first; each only when this GNU SASL can speak it.
    for (const char* scram : {"SCRAM-SHA-256", "SCRAM-SHA-1"}) {
        const GnuSasl* sasl = gsasl();
        if (offered.contains(QLatin1String(scram)) && sasl && sasl->clientSupports(sasl->context, scram))
            return QString::fromLatin1(scram);
    }
    // A plain password goes out only inside TLS.
    if (encrypted && offered.contains(QLatin1String("PLAIN")))
        return QStringLiteral("PLAIN");
    return QString();
}

bool Sasl::start(const QString& mechanism, const QString& user, const QString& password)
{
    const GnuSasl* sasl = gsasl();
    if (!sasl)
        return false;
    Gsasl_session* session = nullptr;
    if (sasl->clientStart(sasl->context, mechanism.toUtf8().constData(), &session) != GSASL_OK)
        return false;
    // GNU SASL keeps its own copies, so the temporary UTF-8 buffers may end with their statements.
    sasl->propertySet(session, GSASL_AUTHID, user.toUtf8().constData());
    sasl->propertySet(session, GSASL_PASSWORD, password.toUtf8().constData());
    sasl->propertySet(session, GSASL_SERVICE, "xmpp");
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
    // XMPP writes "=" for data that is present but empty. It is not valid base64, so the library
    // gets an empty string instead.
    const QByteArray input = serverData == "=" ? QByteArray() : serverData;
    const GnuSasl* sasl = gsasl();
    const int rc = sasl->step64(static_cast<Gsasl_session*>(session_), input.constData(), &output);
    if (output) {
        reply = QByteArray(output);
        sasl->free(output);
    }
    if (rc == GSASL_NEEDS_MORE)
        return Step::Continue;
    // A reply may come with this result too: PLAIN finishes in its first step, and its one message
    // still has to be sent.
    if (rc == GSASL_OK)
        return Step::Done;
    return Step::Failed;
}

}  // namespace kit::xmpp
