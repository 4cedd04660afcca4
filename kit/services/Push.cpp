#include "Push.h"

#include "kit/foundation/Dispatch.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/foundation/UserDefaults.h"

#include <QMutex>
#include <QUuid>

namespace kit {

namespace {

struct State {
    QMutex mutex;
    int types = 0;
    bool setUp = false;
    int badge = 0;
};

State& state()
{
    static State s;
    return s;
}

const QString kRegistrationKey = QStringLiteral("kit.push.registrationID");

}  // namespace

void Push::registerForRemoteNotificationTypes(int types, const Value&)
{
    QMutexLocker lock(&state().mutex);
    state().types = types;
}

void Push::setupWithOption(const Value& launchOptions)
{
    {
        QMutexLocker lock(&state().mutex);
        if (state().setUp)
            return;
        state().setUp = true;
    }
    Q_UNUSED(launchOptions);
    // The component announces itself as a real one does: set up, registered, signed in.
    dispatch::main([] {
        NotificationCenter& center = NotificationCenter::defaultCenter();
        center.post(kNetworkDidSetup);
        center.post(kNetworkDidRegister);
        center.post(kNetworkDidLogin, Value(), Value::dictionary({{"RegistrationID", registrationID()}}));
    });
}

bool Push::isSetUp()
{
    QMutexLocker lock(&state().mutex);
    return state().setUp;
}

int Push::registeredTypes()
{
    QMutexLocker lock(&state().mutex);
    return state().types;
}

QString Push::registrationID()
{
    UserDefaults& defaults = UserDefaults::standard();
    QString id = defaults.objectForKey(kRegistrationKey).toString();
    if (id.isEmpty()) {
        id = QUuid::createUuid().toString(QUuid::Id128).left(20);
        defaults.setObject(Value(id), kRegistrationKey);
    }
    return id;
}

void Push::setBadge(int badge)
{
    QMutexLocker lock(&state().mutex);
    state().badge = badge;
}

int Push::badge()
{
    QMutexLocker lock(&state().mutex);
    return state().badge;
}

void Push::handleRemoteNotification(const Value& userInfo)
{
    log(QStringLiteral("Push: received %1").arg(QString::fromUtf8(userInfo.toJson())));
}

}  // namespace kit
