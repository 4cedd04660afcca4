/*
 * Keeps observers in a map under one mutex and delivers posts to them on the posting thread. Ids
 * only grow, so walking the map gives the order of adding. A post first collects the matching ids
 * under the lock, then looks each one up again and calls its handler with the lock released, so a
 * handler may itself add, remove or post.
 */
#include "NotificationCenter.h"

#include <vector>

namespace kit {

NotificationCenter& NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

NotificationCenter::ObserverId NotificationCenter::addObserver(QObject* owner, const QString& name, Handler handler,
                                                               const void* sender)
{
    Entry e;
    e.name = name;
    e.sender = sender;
    e.ownerKey = owner;
    e.qobjectOwner = owner;
    e.isQObject = true;
    // Shared, so that post() can keep the handler alive while it runs, even if the handler removes
    // its own entry.
    e.handler = std::make_shared<Handler>(std::move(handler));
    ObserverId id = 0;
    {
        QMutexLocker lock(&mutex_);
        id = next_++;
        entries_.emplace(id, std::move(e));
    }
    // The lambda holds this center's address, so the center must outlive the owner.
    if (owner) {
        QObject::connect(owner, &QObject::destroyed, [this, id] { removeObserver(id); });
    }
    return id;
}

NotificationCenter::ObserverId NotificationCenter::addObserver(std::weak_ptr<void> owner, const QString& name,
                                                               Handler handler, const void* sender)
{
    Entry e;
    e.name = name;
    e.sender = sender;
    // Kept only to be compared in removeObserver(); the weak pointer decides whether the owner
    // still lives.
    e.ownerKey = owner.lock().get();
    e.sharedOwner = std::move(owner);
    e.handler = std::make_shared<Handler>(std::move(handler));
    QMutexLocker lock(&mutex_);
    const ObserverId id = next_++;
    entries_.emplace(id, std::move(e));
    return id;
}

void NotificationCenter::removeObserver(ObserverId id)
{
    QMutexLocker lock(&mutex_);
    entries_.erase(id);
}

void NotificationCenter::removeObserver(const void* owner, const QString& name)
{
    QMutexLocker lock(&mutex_);
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.ownerKey == owner && (name.isEmpty() || it->second.name == name))
            it = entries_.erase(it);
        else
            ++it;
    }
}

void NotificationCenter::post(const QString& name, const Value& object, const Value& userInfo, const void* sender)
{
    post(Notification{name, object, sender, userInfo});
}

void NotificationCenter::post(const Notification& notification)
{
    std::vector<ObserverId> matching;
    {
        QMutexLocker lock(&mutex_);
        for (const auto& [id, e] : entries_) {
            if (!e.name.isEmpty() && e.name != notification.name)
                continue;
            if (e.sender && e.sender != notification.sender)
                continue;
            matching.push_back(id);
        }
    }
    // Observers added by a handler during this post are not in the list and first hear the next
    // one.
    for (const ObserverId id : matching) {
        std::shared_ptr<Handler> handler;
        // Declared outside the locked block: if this turns out to be the last reference, the owner
        // is destroyed after the mutex is free, and its destructor can call removeObserver()
        // without deadlock.
        std::shared_ptr<void> keepAlive;
        {
            QMutexLocker lock(&mutex_);
            const auto it = entries_.find(id);
            if (it == entries_.end())
                continue;  // removed by an earlier observer of this post
            const Entry& e = it->second;
            if (e.isQObject) {
                // A null key means the observer was added without an owner, so it is still called.
                if (e.ownerKey && e.qobjectOwner.isNull())
                    continue;
            } else {
                keepAlive = e.sharedOwner.lock();
                if (!keepAlive)
                    continue;
            }
            handler = e.handler;
        }
        (*handler)(notification);
    }
}

}  // namespace kit
