#pragma once

#include "Value.h"

#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <memory>

namespace kit {

struct Notification {
    QString name;
    Value object;  // the value a notification carries as its object, if any
    const void* sender = nullptr;  // who posted it, for observers of one sender
    Value userInfo;
};

// App-wide notifications. Observers are called synchronously on the posting thread, in the
// order they were added. An observer is tied to an owner (a QObject or a shared object); once
// the owner is gone it is never called again.
class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;
    using ObserverId = quint64;

    static NotificationCenter& defaultCenter();

    // An empty name observes every notification; a sender observes only what that sender posts.
    ObserverId addObserver(QObject* owner, const QString& name, Handler handler, const void* sender = nullptr);
    ObserverId addObserver(std::weak_ptr<void> owner, const QString& name, Handler handler,
                           const void* sender = nullptr);

    void removeObserver(ObserverId id);
    // Removes every observer of the owner, or only those of one name.
    void removeObserver(const void* owner, const QString& name = QString());

    void post(const Notification& notification);
    void post(const QString& name, const Value& object = Value(), const Value& userInfo = Value(),
              const void* sender = nullptr);

private:
    struct Entry {
        QString name;
        const void* sender = nullptr;
        const void* ownerKey = nullptr;
        QPointer<QObject> qobjectOwner;
        bool isQObject = false;
        std::weak_ptr<void> sharedOwner;
        std::shared_ptr<Handler> handler;
    };
    mutable QMutex mutex_;
    std::map<ObserverId, Entry> entries_;
    ObserverId next_ = 1;
};

}  // namespace kit
