/*
 * Keeps the chat server supplied with accounts and runs the consultants who answer buyers there.
 * Consultants get a lasting client each, which greets, grants presence requests and replies to
 * messages. Buyers' accounts go through a queue, one short-lived client at a time, which signs in,
 * sets the photo and makes way for the next. `start` feeds both from the demo users, and
 * `passwordKnown` adds names later through the running service. Everything after that is driven by
 * the clients' signals and by timers, so the service needs an event loop.
 */
#include "ChatService.h"

#include "server/PasswordHash.h"
#include "server/data/PictureSeed.h"
#include "server/data/UserSeed.h"
#include "server/routes/PictureRoutes.h"

#include "kit/foundation/Log.h"
#include "kit/xmpp/Reconnect.h"
#include "kit/xmpp/Roster.h"
#include "kit/xmpp/Stores.h"
#include "kit/xmpp/VCard.h"

#include <QBuffer>
#include <QDateTime>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTimer>

#include <SQLiteCpp/SQLiteCpp.h>

namespace quvan::server {

using kit::xmpp::Element;
using kit::xmpp::Jid;

namespace {

// Holds the service that the static `passwordKnown` reaches, or null when there is none. The
// constructor sets it and the destructor clears it.
ChatService*& running()
{
    static ChatService* service = nullptr;
    return service;
}

QByteArray png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The consultant's photo as PNG: the picture in `file`, 96 pixels square, or without one a
// coloured disc with the first character of the name.
QByteArray portrait(const QString& file, const QString& name, int index)
{
    constexpr int kSide = 96;
    // No path and a file that cannot be decoded both give a null image, so both end in the drawn
    // disc.
    const QImage picture = file.isEmpty() ? QImage() : QImage(file);
    if (!picture.isNull()) {
        // The picture is scaled until it covers the square and then cut in the middle: 200 by 100
        // becomes 192 by 96, and the cut starts at x = (192 - 96) / 2 = 48.
        const QImage filled = picture.scaled(kSide, kSide, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        return png(filled.copy((filled.width() - kSide) / 2, (filled.height() - kSide) / 2, kSide, kSide));
    }
    // The format needs an alpha channel, or the corners around the disc could not be transparent.
    QImage image(kSide, kSide, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Steps of 47 degrees set neighbours apart in hue: index 1 gives 47, index 8 gives 376 % 360 =
    // 16.
    painter.setBrush(QColor::fromHsv((index * 47) % 360, 120, 220));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(0, 0, kSide, kSide);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(44);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, name.left(1));
    // Painting is finished before the image is encoded.
    painter.end();
    return png(image);
}

}  // namespace

// The order of the members matters: they are destroyed from the last to the first, so the
// reconnect module, the roster and the vCards go before the client they were built on, and each of
// the latter two before its store.
struct ChatService::Consultant {
    QString username;
    QString nickname;
    std::unique_ptr<kit::xmpp::Client> client;
    std::unique_ptr<kit::xmpp::Reconnect> reconnect;
    std::unique_ptr<kit::xmpp::RosterStore> rosterStore;
    std::unique_ptr<kit::xmpp::Roster> roster;
    std::unique_ptr<kit::xmpp::VCardStore> vcardStore;
    std::unique_ptr<kit::xmpp::VCardTemp> vcards;
    QTimer retry;
};

ChatService::ChatService(SQLite::Database& db, const Options& options) : db_(db), options_(options)
{
    running() = this;
}

ChatService::~ChatService()
{
    // A service created later may have taken the place already; the comparison keeps this one from
    // clearing it.
    if (running() == this)
        running() = nullptr;
}

void ChatService::passwordKnown(const QString& username, const QString& passwordHash)
{
    // Without a running service the call does nothing, so sign-up and sign-in need not know
    // whether chat is on.
    if (ChatService* service = running())
        service->provision(username, passwordHash);
}

kit::xmpp::ClientConfig ChatService::config(const QString& user, const QString& password, const QString& resource) const
{
    kit::xmpp::ClientConfig c;
    c.jid = Jid(user, options_.host, resource);
    c.password = password;
    // Only the address to connect to is replaced, which spares the name lookup; the JID above
    // keeps the configured host as its domain.
    c.host = options_.host == QLatin1String("localhost") ? QStringLiteral("127.0.0.1") : options_.host;
    c.port = options_.port;
    c.caFile = options_.caFile;
    c.registerAccount = true;
    return c;
}

void ChatService::start()
{
    // The server keeps only the stored strings of passwords, so it makes an account here only
    // for a demo user that still has the demo password; any other gets its account when its
    // password is in hand (passwordKnown: at sign-up and sign-in).
    const QString demo = PasswordHash::of(QString::fromLatin1(UserSeed::kDemoPassword));
    // One `try` spans the whole loop: an error ends it for the remaining users, while those
    // already started or queued carry on.
    try {
        SQLite::Statement users(db_,
                                "SELECT username, password, ifnull(nickname, username), isadviser, "
                                "ifnull(headimg, '') FROM users WHERE userid = ?");
        for (const qint64 userid : UserSeed::userIds()) {
            users.bind(1, static_cast<int64_t>(userid));
            if (users.executeStep() &&
                PasswordHash::verify(demo, QString::fromStdString(users.getColumn(1).getString()))) {
                const QString username = QString::fromStdString(users.getColumn(0).getString());
                // Consultants stay connected through a client of their own; everyone else only
                // needs the account and goes into the queue.
                if (users.getColumn(3).getInt() == 1)
                    startConsultant(username, demo, QString::fromStdString(users.getColumn(2).getString()),
                                    QString::fromStdString(users.getColumn(4).getString()));
                else
                    provision(username, demo);
            }
            // The statement is reused, and it must be reset before the next id can be bound,
            // whether or not a row was found.
            users.reset();
        }
    } catch (const std::exception& e) {
        kit::log(QStringLiteral("chat: cannot read the users: %1").arg(QString::fromUtf8(e.what())));
    }
}

void ChatService::provision(const QString& username, const QString& passwordHash)
{
    if (!Jid(username, options_.host).isValid() || passwordHash.isEmpty()) {
        kit::log(QStringLiteral("chat: no account for %1: not a usable chat name").arg(username));
        return;
    }
    // Once a run: an account made already, or made with another password, is left as it is.
    if (provisioned_.contains(username))
        return;
    // The name is noted when it is queued, not when its account exists, so signing in again while
    // it waits does not queue it twice.
    provisioned_.insert(username);
    queue_.emplace_back(username, passwordHash);
    // `current_` doubles as the busy mark: while an attempt runs, its end moves the queue on.
    // Between a failure and its retry it is null, so a new name restarts the queue at once, from
    // the front.
    if (!current_)
        provisionNext();
}

void ChatService::provisionNext()
{
    if (queue_.empty())
        return;
    // Named copies: the handlers below capture the name.
    const QString username = queue_.front().first;
    // The entry stays at the front until `done(true)` removes it, so a failed attempt finds it
    // there again.
    const QString password = queue_.front().second;
    current_ = std::make_unique<kit::xmpp::Client>();
    current_->setConfig(config(username, password, QStringLiteral("provision")));
    // Ends the attempt, with `made` meaning that the name needs no further try, even if its
    // account was left alone. The signals are cut first, or closing the connection could report
    // `disconnected` and run this a second time. The client is released to `deleteLater` because
    // this often runs inside one of its own signals, where deleting it directly would pull it from
    // under the caller.
    auto done = [this](bool made) {
        current_->QObject::disconnect(this);
        current_->disconnectFromServer();
        current_.release()->deleteLater();
        if (made) {
            queue_.pop_front();
            provisionNext();
        } else {
            // The delay is in milliseconds: 2.5 seconds become 2500. With `this` as context, the
            // timer does not fire into a service that is gone.
            QTimer::singleShot(static_cast<int>(options_.retrySeconds * 1000), this, [this] {
                // A name queued during the pause may have started an attempt already; a second one
                // would overwrite its client.
                if (!current_)
                    provisionNext();
            });
        }
    };
    // The buyer's picture becomes the photo of the account's vCard, where the chat shows it, as
    // the consultants' do; a buyer without one keeps the chat's own placeholder.
    QObject::connect(current_.get(), &kit::xmpp::Client::sessionStarted, this, [this, done, username] {
        // The picture is read once the session is up, so a retry picks up the one the user has by
        // then.
        const QByteArray picture = buyerPicture(username);
        if (picture.isEmpty()) {
            done(true);
            return;
        }
        Element iq(QStringLiteral("iq"), kit::xmpp::ns::client);
        iq.setAttribute(QStringLiteral("type"), QStringLiteral("set"));
        iq.addChild(kit::xmpp::VCardTemp::photoVCard(username, picture, QStringLiteral("image/png")));
        // Any reply finishes the name, an error too: a missing photo does not hold up the queue.
        // If the request cannot be sent, the name is finished here instead of waiting for a reply.
        if (!current_->sendIq(iq, [done](const Element&) { done(true); }))
            done(true);
    });
    // An account that exists with another password (changed on the web) is left as it is.
    QObject::connect(current_.get(), &kit::xmpp::Client::notAuthenticated, this, [done, username] {
        kit::log(QStringLiteral("chat: %1 exists with another password").arg(username));
        // Trying again with the same password would fail the same way and block the names behind
        // it, so this counts as finished.
        done(true);
    });
    QObject::connect(current_.get(), &kit::xmpp::Client::disconnected, this, [done](const QString& error) {
        kit::log(QStringLiteral("chat: server unavailable (%1); accounts wait").arg(error));
        // A connection lost while the photo's reply is awaited also ends up here, and the whole
        // attempt is repeated later.
        done(false);
    });
    // When the connection cannot even be started, the name is dropped for this run and the next
    // one gets its turn.
    if (!current_->connectToServer())
        done(true);
}

// An unknown user, no picture, a missing file and a database error all give an empty array, which
// the caller takes as "no photo". A file that exists but cannot be decoded gives the drawn disc
// instead.
QByteArray ChatService::buyerPicture(const QString& username) const
{
    try {
        SQLite::Statement s(db_, "SELECT ifnull(headimg, '') FROM users WHERE username = ?");
        s.bind(1, username.toStdString());
        if (!s.executeStep())
            return QByteArray();
        const QString path = QString::fromStdString(s.getColumn(0).getString());
        if (path.isEmpty())
            return QByteArray();
        // The pictures are found relative to the folder of the database file, so the two have to
        // stay together.
        const QString dataFolder = QFileInfo(QString::fromStdString(db_.getFilename())).absolutePath();
        const QString file = PictureRoutes(PictureSeed::folderIn(dataFolder)).fileFor(path);
        return file.isEmpty() || !QFileInfo::exists(file) ? QByteArray() : portrait(file, username, 0);
    } catch (const std::exception& e) {
        kit::log(QStringLiteral("chat: cannot read %1's picture: %2").arg(username, QString::fromUtf8(e.what())));
        return QByteArray();
    }
}

void ChatService::startConsultant(const QString& username, const QString& passwordHash, const QString& nickname,
                                  const QString& photo)
{
    if (!Jid(username, options_.host).isValid())
        return;
    auto c = std::make_unique<Consultant>();
    c->username = username;
    c->nickname = nickname;
    c->client = std::make_unique<kit::xmpp::Client>();
    c->client->setConfig(config(username, passwordHash, QStringLiteral("desk")));
    c->reconnect = std::make_unique<kit::xmpp::Reconnect>(*c->client);
    // The stores of all consultants open the same two files in this folder.
    const QString folder = options_.stateDirectory + QStringLiteral("/chat/");
    c->rosterStore = std::make_unique<kit::xmpp::RosterStore>(folder + QStringLiteral("roster.sqlite"));
    c->roster = std::make_unique<kit::xmpp::Roster>(*c->client, *c->rosterStore);
    c->vcardStore = std::make_unique<kit::xmpp::VCardStore>(folder + QStringLiteral("vcard.sqlite"));
    c->vcards = std::make_unique<kit::xmpp::VCardTemp>(*c->client, *c->vcardStore);
    // The handlers below capture this pointer. It stays valid when `c` moves into `consultants_`,
    // since only the ownership moves, not the object.
    Consultant* raw = c.get();
    // Taken before the consultant is added, so the first gets 0; it picks the colour of a drawn
    // portrait.
    const int index = static_cast<int>(consultants_.size());
    // The photo buyers see in the chat is the picture the consultant lists show.
    const QString dataFolder = QFileInfo(QString::fromStdString(db_.getFilename())).absolutePath();
    const QByteArray picture =
        portrait(PictureRoutes(PictureSeed::folderIn(dataFolder)).fileFor(photo), nickname, index);

    QObject::connect(raw->client.get(), &kit::xmpp::Client::sessionStarted, this, [raw, picture] {
        // A client gets chat messages only after announcing itself with a presence. This runs for
        // each new session, so it is repeated after a reconnect.
        raw->client->send(Element(QStringLiteral("presence"), kit::xmpp::ns::client));
        raw->vcards->updateMyvCard(
            kit::xmpp::VCardTemp::photoVCard(raw->nickname, picture, QStringLiteral("image/png")));
    });
    // Buyers may ask to see the consultant online: always granted.
    QObject::connect(raw->roster.get(), &kit::xmpp::Roster::subscriptionRequest, this, [raw](const Element& presence) {
        // Subscriptions hold between accounts, not devices, so the resource is cut off the
        // sender's address.
        raw->roster->acceptPresenceSubscriptionRequest(Jid(presence.attribute(QStringLiteral("from"))).bare(), false);
    });
    QObject::connect(raw->client.get(), &kit::xmpp::Client::messageReceived, this, [raw](const Element& message) {
        const QString text = message.childText(QStringLiteral("body"));
        // Only a live one-to-one text is answered. Typing notices have no body, error messages
        // have another type, and a `delay` marks a message kept while the consultant was offline:
        // answering those would send a burst of late replies after each reconnect.
        if (message.attribute(QStringLiteral("type")) != QLatin1String("chat") || text.isEmpty() ||
            message.findChild(QStringLiteral("delay")))
            return;
        // The reply goes to the bare address, so it is not tied to the device the message came
        // from.
        const Jid buyer = Jid(message.attribute(QStringLiteral("from"))).bare();
        if (!buyer.isValid())
            return;
        Element reply(QStringLiteral("message"), kit::xmpp::ns::client);
        reply.setAttribute(QStringLiteral("type"), QStringLiteral("chat"));
        reply.setAttribute(QStringLiteral("from"), raw->client->boundJid().bareString());
        reply.setAttribute(QStringLiteral("to"), buyer.bareString());
        reply.addTextChild(QStringLiteral("body"), answerTo(raw->nickname, text));
        // Repeating the thread keeps the reply in the buyer's conversation.
        reply.addTextChild(QStringLiteral("thread"), message.childText(QStringLiteral("thread")));
        const Element properties = message.child(QStringLiteral("properties"));
        if (!properties.isNull())
            reply.addChild(Element(QStringLiteral("properties"), properties.xmlns()));
        reply.addTextChild(QStringLiteral("name"), QStringLiteral("immessage.time"));
        reply
            .addTextChild(QStringLiteral("value"),
                          QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
            .setAttribute(QStringLiteral("type"), QStringLiteral("string"));
        raw->client->send(reply);
    });
    // The first connection is retried here; once online, the reconnect module keeps it.
    raw->retry.setSingleShot(true);
    raw->retry.setInterval(static_cast<int>(options_.retrySeconds * 1000));
    QObject::connect(&raw->retry, &QTimer::timeout, this, [raw] { raw->client->connectToServer(); });
    QObject::connect(raw->client.get(), &kit::xmpp::Client::disconnected, this, [raw](const QString& error) {
        // A disconnect without an error was asked for and is not retried. Once the reconnect
        // module has made an attempt, this timer stays out of its way, so the two do not both
        // dial.
        if (!error.isEmpty() && raw->reconnect->attempts() == 0 && !raw->retry.isActive())
            raw->retry.start();
    });
    consultants_.push_back(std::move(c));
    // Connecting comes last, when the handlers are in place to see the first session or its
    // failure.
    raw->client->connectToServer();
}

int ChatService::onlineConsultants() const
{
    int n = 0;
    // Only the consultants' lasting clients are counted; the one that makes accounts is not.
    for (const auto& c : consultants_)
        n += c->client->isOnline() ? 1 : 0;
    return n;
}

QString ChatService::answerTo(const QString& consultantName, const QString& text)
{
    // The quote is cut only above 20 UTF-16 units: 20 stay whole, while 21 become the first 20 and
    // an ellipsis.
    const QString quoted = text.size() > 20 ? text.left(20) + QStringLiteral("…") : text;
    // A nickname may carry the title already ("置业顾问曾雯").
    const QString title = QStringLiteral("置业顾问");
    const QString who = consultantName.startsWith(title) ? consultantName : title + consultantName;
    // Both values go into one `arg` call, which fills the places in a single pass: a "%2" typed by
    // the buyer or held in a nickname stays plain text.
    return QStringLiteral("您好，我是%1。您说的“%2”我已收到，稍后为您详细介绍，也欢迎来电咨询。").arg(who, quoted);
}

}  // namespace quvan::server
