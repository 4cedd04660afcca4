#include "TileLoader.h"

#include "NetworkAccess.h"
#include "kit/foundation/Clock.h"
#include "kit/foundation/Dispatch.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <deque>
#include <list>
#include <map>
#include <unordered_map>

namespace kit {

struct TileLoader::Pending {
    QUrl url;
    std::map<Client, Arrived> waiters;
    QPointer<QNetworkReply> reply;
    bool started = false;
};

struct TileLoader::State {
    Client nextClient = 1;
    std::map<QString, std::shared_ptr<Pending>> pending;
    std::deque<QString> waiting;  // keys not started, oldest first
    int running = 0;
    // Most recently used first.
    std::list<std::pair<QString, QImage>> recent;
    std::unordered_map<QString, std::list<std::pair<QString, QImage>>::iterator> memory;
    std::map<QString, double> failedAt;
};

namespace {

QString keyOf(const QUrl& url)
{
    return url.toString(QUrl::FullyEncoded);
}

}  // namespace

TileLoader& TileLoader::shared()
{
    static TileLoader* loader = new TileLoader();  // lives as long as the process
    return *loader;
}

TileLoader::TileLoader() : d_(std::make_shared<State>()) {}

TileLoader::~TileLoader() = default;

TileLoader::Client TileLoader::newClient()
{
    return d_->nextClient++;
}

QImage TileLoader::cached(const QUrl& url)
{
    const auto found = d_->memory.find(keyOf(url));
    if (found == d_->memory.end())
        return {};
    d_->recent.splice(d_->recent.begin(), d_->recent, found->second);
    return found->second->second;
}

bool TileLoader::failedLately(const QUrl& url) const
{
    const auto found = d_->failedAt.find(keyOf(url));
    return found != d_->failedAt.end() && Clock::now() - found->second < kRetryFailedAfterSeconds;
}

void TileLoader::request(Client client, const QUrl& url, Arrived arrived)
{
    const QString key = keyOf(url);
    if (const QImage image = cached(url); !image.isNull()) {
        if (arrived)
            arrived(url, image);
        return;
    }
    auto& pending = d_->pending[key];
    if (!pending) {
        pending = std::make_shared<Pending>();
        pending->url = url;
        d_->waiting.push_back(key);
    }
    pending->waiters[client] = std::move(arrived);
    startWaiting();
}

void TileLoader::keepOnly(Client client, const QSet<QString>& keep)
{
    std::vector<QString> unwanted;
    for (auto& [key, pending] : d_->pending) {
        if (keep.contains(key))
            continue;
        pending->waiters.erase(client);
        if (pending->waiters.empty() && !(pending->started && !pending->reply))
            unwanted.push_back(key);
    }
    for (const QString& key : unwanted)
        drop(key);
    startWaiting();
}

void TileLoader::drop(const QString& key)
{
    const auto found = d_->pending.find(key);
    if (found == d_->pending.end())
        return;
    const std::shared_ptr<Pending> pending = found->second;
    d_->pending.erase(found);
    if (!pending->started) {
        std::erase(d_->waiting, key);
        return;
    }
    if (QNetworkReply* reply = pending->reply) {
        // Nobody hears of an aborted download. Only our own handlers go (their context is the
        // reply): Qt's own connections carry the abort to the connection, which then closes.
        QObject::disconnect(reply, nullptr, reply, nullptr);
        reply->abort();
        reply->deleteLater();
        --d_->running;
    }
}

int TileLoader::pendingCount() const
{
    return static_cast<int>(d_->pending.size());
}

void TileLoader::clearMemory()
{
    d_->recent.clear();
    d_->memory.clear();
}

void TileLoader::forgetFailures()
{
    d_->failedAt.clear();
}

void TileLoader::startWaiting()
{
    while (d_->running < kMaxConcurrentDownloads && !d_->waiting.empty()) {
        const QString key = d_->waiting.front();
        d_->waiting.pop_front();
        const auto found = d_->pending.find(key);
        if (found != d_->pending.end())
            start(found->second);
    }
}

void TileLoader::start(const std::shared_ptr<Pending>& pending)
{
    pending->started = true;
    const QString key = keyOf(pending->url);
    const QUrl& url = pending->url;
    if (!url.isValid() || (url.scheme() != u"http" && url.scheme() != u"https") || url.host().isEmpty()) {
        // Reported later, like any other failure: the caller is still inside request().
        dispatch::main([weak = std::weak_ptr<State>(d_), this, key] {
            if (!weak.expired())
                finish(key, QImage());
        });
        return;
    }
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setTransferTimeout(static_cast<int>(kTimeoutSeconds * 1000));
    QNetworkReply* reply = sharedNetworkAccessManager()->get(request);
    pending->reply = reply;
    ++d_->running;
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 expected) {
        if (received > kMaximumBodyBytes || expected > kMaximumBodyBytes)
            reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [this, weak = std::weak_ptr<State>(d_), reply, key] {
        reply->deleteLater();
        if (weak.expired())
            return;
        --d_->running;
        const auto found = d_->pending.find(key);
        if (found != d_->pending.end())
            found->second->reply = nullptr;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const bool ok = reply->error() == QNetworkReply::NoError && status >= 200 && status <= 299;
        if (!ok) {
            finish(key, QImage());
        } else {
            dispatch::background([this, weak, key, bytes = reply->readAll()] {
                const QImage image = QImage::fromData(bytes);
                dispatch::main([this, weak, key, image] {
                    if (!weak.expired())
                        finish(key, image);
                });
            });
        }
        startWaiting();
    });
}

void TileLoader::finish(const QString& key, const QImage& image)
{
    if (image.isNull()) {
        d_->failedAt[key] = Clock::now();
    } else {
        d_->failedAt.erase(key);
        if (const auto old = d_->memory.find(key); old != d_->memory.end()) {
            d_->recent.erase(old->second);
            d_->memory.erase(old);
        }
        d_->recent.emplace_front(key, image);
        d_->memory[key] = d_->recent.begin();
        while (d_->recent.size() > kMemoryTiles) {
            d_->memory.erase(d_->recent.back().first);
            d_->recent.pop_back();
        }
    }
    const auto found = d_->pending.find(key);
    if (found == d_->pending.end())
        return;
    const std::shared_ptr<Pending> pending = found->second;
    d_->pending.erase(found);
    for (const auto& [client, arrived] : pending->waiters) {
        if (arrived)
            arrived(pending->url, image);
    }
}

}  // namespace kit
