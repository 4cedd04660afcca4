/*
 * Checks the helpers of QVHttpClient that work without a request to the server: the common
 * parameters, the small value helpers and the replies kept on disk. A kept reply is written to the
 * caches folder under a digest of its address and read back through a callback, so the disk tests
 * pump the event loop for the result. The digest ties writing and reading together: the same
 * address must give the same name on both sides.
 */
#include "../AppTestSupport.h"
#include "Network/AppBaseInfo.h"
#include "Network/BlackGlobalRequest.h"
#include "Network/QVHttpClient.h"
#include "kit/foundation/Paths.h"
#include "kit/testing/Pump.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

using kit::Value;

class ClientRoutines : public AppTest {};

TEST_F(ClientRoutines, CommonParametersBlankCredentialsWhileSignedOut)
{
    // The name and code stay stored while islogin alone is turned off, which shows that the client
    // blanks them by the flag and not because they are missing.
    storeSignedIn("demo", "hash", Value::dictionary({{"userid", "1"}}));
    UserDefaults::writeUserDefaultObjectValue(false, UserDefaultKey::islogin);
    UserDefaults::writeUserDefaultObjectValue(Value("code"), UserDefaultKey::usercod);
    auto client = QVHttpClient::make();
    const Value p = client->generatePublicParameters();
    // Compared as an ordered list, so an added, dropped or reordered key fails.
    EXPECT_EQ(p.keys(), (QStringList{"i", "k", "password", "usercod", "username", "websitecode"}));
    EXPECT_EQ(p["username"].toString(), "");
    EXPECT_EQ(p["usercod"].toString(), "");
    EXPECT_TRUE(p["i"].isInteger());
    EXPECT_EQ(p["k"].toString().size(), 36);
    // The block layer's own set does not look at the sign-in state.
    const Value block = BlackGlobalRequest::generatePublicParameters();
    EXPECT_EQ(block["username"].toString(), "demo");
    EXPECT_EQ(block["usercod"].toString(), "code");
    // Two sets built one after the other must differ in i, so a set cannot be built once and
    // reused.
    EXPECT_NE(client->generatePublicParameters()["i"].intValue(), client->generatePublicParameters()["i"].intValue());
}

TEST_F(ClientRoutines, SmallHelpers)
{
    auto client = QVHttpClient::make();
    Value message = client->getNetworkErrorMessageDic();
    EXPECT_EQ(message, Value::dictionary({{"message", QString::fromUtf8("请求超时")}}));
    // Changing the returned dictionary must not leak into the next call's message.
    message.set("message", "changed");
    EXPECT_EQ(client->getNetworkErrorMessageDic()["message"].toString(), QString::fromUtf8("请求超时"));

    const QString ip = client->localIPAddress();
    // Either outcome passes, because the result depends on the machine's network: "error", or text
    // with three dots.
    EXPECT_TRUE(ip == "error" || ip.count(u'.') == 3) << ip.toStdString();
    EXPECT_FALSE(client->getVersion().isEmpty());
    EXPECT_EQ(client->getVersion(), AppBaseInfo::appVersion()) << "the client sends the version the app shows";
    EXPECT_FALSE(AppBaseInfo::model().isEmpty());
    EXPECT_EQ(AppBaseInfo::appName(), "Quvan");
}

TEST_F(ClientRoutines, KeptReplyFilesAreNamedByTheAddressDigest)
{
    auto client = QVHttpClient::make();
    // The expected names are fixed text, since a different digest would no longer find files
    // already kept. An absent address shares its name with an empty one.
    const struct {
        Value url;
        QString name;
    } cases[] = {
        {Value(), "d41d8cd98f00b204e9800998ecf8427e"},
        {Value(""), "d41d8cd98f00b204e9800998ecf8427e"},
        {Value("http://127.0.0.1:8711/app/v1/newhouse/list"), "ac95483330ca54b11bcc516f1c4b4386"},
        {Value(QString::fromUtf8("成都 新房")), "a289f7caf0829552d44c809934180ee8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url.description().toStdString());
        EXPECT_EQ(client->cachedFileNameForUrlStr(c.url), c.name);
    }
}

TEST_F(ClientRoutines, AKeptReplyReadsBackAsWrittenAndNothingWhenItCannot)
{
    auto client = QVHttpClient::make();
    const QString url = "http://127.0.0.1:8711/app/v1/newhouse/list";
    // The optional tells a callback that has not run yet from one that delivered an absent value.
    std::optional<Value> read;
    auto readBack = [&](const Value& address) {
        read.reset();
        client->unArchiveDicWithUrlStr(address, [&](const Value& v) { read = v; });
        EXPECT_TRUE(kit::testing::pumpUntil([&] { return read.has_value(); }));
        return read.value_or(Value());
    };
    EXPECT_TRUE(readBack(url).isAbsent()) << "nothing kept yet";

    const Value reply = Value::fromJson(R"({"result":true,"i":123456,"message":null,
        "data":{"list":[{"hname":"锦城湖岸","price":"12000.50","rooms":3}],"total":1}})");
    client->archiveDicWithUrlStr(url, reply);
    EXPECT_EQ(readBack(url), reply);
    const QString path = kit::Paths::caches() + "/" + client->cachedFileNameForUrlStr(url);
    EXPECT_TRUE(QFileInfo(path).isFile());
    // The query belongs to the digested address, so another page does not find the first page's
    // file.
    EXPECT_TRUE(readBack(url + "?page=2").isAbsent());

    // A later write replaces the file, and a read asked for straight after it sees it; keeping
    // nothing leaves what was kept.
    const Value second = Value::dictionary({{"result", false}, {"message", "房源不存在"}});
    client->archiveDicWithUrlStr(url, second);
    client->archiveDicWithUrlStr(url, Value());
    EXPECT_EQ(readBack(url), second);
    // Hidden files are listed too, so a partial file left by a write is found even under a dotted
    // name.
    const QStringList leftOver = QDir(kit::Paths::caches()).entryList({"*.part-*"}, QDir::Files | QDir::Hidden);
    EXPECT_TRUE(leftOver.isEmpty()) << leftOver.join(' ').toStdString();

    // Whatever else stands in its place reads as nothing.
    const struct {
        // The last entry is valid JSON and still reads as nothing, so parsing alone does not make
        // a file a kept reply.
        const char* name;
        QByteArray bytes;
    } broken[] = {{"empty", ""}, {"cut short", "[{\"result\":tr"}, {"another shape", "{\"result\":true}"}};
    for (const auto& b : broken) {
        SCOPED_TRACE(b.name);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(b.bytes);
        file.close();
        EXPECT_TRUE(readBack(url).isAbsent());
    }
    // The file has to go first, because a folder cannot be created where a file of that name
    // stands.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkpath(path));
    EXPECT_TRUE(readBack(url).isAbsent()) << "a folder";
}
