/*
 * Two services cache server replies as JSON text, filed by user id and address, and ObjectStore
 * keeps the entries on disk; the tests here drive both layers. A cache write takes its user from
 * the stored login data and passes through a queue shared by the two services, while a lookup is
 * told the user and address. The fixture's sign-in helpers therefore decide where a write lands,
 * and entriesOf waits for the queue before looking at raw entries. The ObjectStore tests use
 * stores in temporary folders instead, covering a path that cannot be written, refused names, a
 * damaged file and a killed writer.
 */
#include "AppShell/Stores/ComUrlDicCoredataService.h"
#include "AppShell/Stores/FundHouseDeleCoredataService.h"
#include "AppShell/Stores/QuVan_CCoredataService.h"
#include "../AppTestSupport.h"
#include "StoreTestSupport.h"
#include "kit/db/ObjectStore.h"
#include "kit/db/WriteQueue.h"

#include <QTemporaryDir>

using kit::ObjectStore;
using kit::Value;

namespace {

// Each test writes under addresses of its own, so entries of earlier tests never match.
QString address(const char* path)
{
    // current_test_info() is null outside a running test, so call this from a test's body. The
    // test's name becomes the query part of the address.
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return QStringLiteral("http://127.0.0.1:8711/app/v1/") + QString::fromLatin1(path) + QStringLiteral("?test=") +
        QString::fromLatin1(test->name());
}

// Fetches by address alone, so the entries of different users come back together and duplicates
// show up in the count.
std::vector<ObjectStore::Object> entriesOf(const char* entity, const QString& url)
{
    // A write may still be waiting in the queue when the test asks; fetching before it has run
    // would miss it.
    QuVan_CCoredataService::defaultService().queue().waitForWrites();
    return QuVan_CCoredataService::defaultService().managedObjectContext().fetch(QString::fromLatin1(entity),
                                                                                 {{QStringLiteral("url"), url}});
}

// Model for the stores that the ObjectStore tests open themselves. The second list holds the two
// attributes a reply is looked up by.
const std::vector<ObjectStore::Entity> kModel = {{"ComUrlDicModel", {"dicstr", "userid", "url"}, {"userid", "url"}}};

}  // namespace

// Switches the signed-in user by rewriting the login data, because the update calls take an
// address and a reply but no user.
class ReplyCache : public SettingsTest {
protected:
    // Takes a Value rather than a text, so that a test can store the user id as a number too.
    static void signIn(const Value& userid)
    {
        UserDefaults::writeUserDefaultObjectValue(Value::dictionary({{"userid", userid}, {"name", "buyer"}}),
                                                  UserDefaultKey::loginData);
    }
    // Removes the login data altogether, which is a different state from signIn(""), where a user
    // id exists and is empty.
    static void signOut() { UserDefaults::clearUserDefaultWithKey(UserDefaultKey::loginData); }
};

// An update replaces the text of a matching entry and adds one if there is none: the replies "a"
// and "b" leave a single entry holding "b".
TEST_F(ReplyCache, AWriteUpdatesTheEntryOfItsUserAndAddress)
{
    const QString url = address("findhouse/gettags");
    signIn("1001");
    ComUrlDicCoredataService::updateWithUrlStr(url, R"({"result":true,"data":["a"]})");
    ComUrlDicCoredataService::updateWithUrlStr(url, R"({"result":true,"data":["b"]})");
    const auto entries = entriesOf("ComUrlDicModel", url);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].value("userid"), QString("1001"));
    EXPECT_EQ(entries[0].value("dicstr"), QString(R"({"result":true,"data":["b"]})"));
    EXPECT_EQ(ComUrlDicCoredataService::dicQueryByUserId("1001", url),
              Value::dictionary({{"result", true}, {"data", Value::array({"b"})}}));
    // A numeric user id in the login data files under the same text.
    signIn(1001);
    ComUrlDicCoredataService::updateWithUrlStr_modelDic(url, Value::dictionary({{"n", 3}}));
    // Still one entry: the number 1001 matched the entry filed under the text "1001" and replaced
    // its reply.
    EXPECT_EQ(entriesOf("ComUrlDicModel", url).size(), 1u);
    EXPECT_EQ(ComUrlDicCoredataService::dicQueryByUserId(1001, url), Value::dictionary({{"n", 3}}));

    // The stored text survives the process: a second store on the same file reads it.
    ObjectStore again(QuVan_CCoredataService::defaultService().managedObjectContext().filePath(),
                      QuVan_CCoredataService::defaultService().managedObjectModel());
    // The entriesOf call above has waited for the queue, so the last write is in the file before
    // this second store reads it.
    const auto stored = again.fetch("ComUrlDicModel", {{"userid", QString("1001")}, {"url", url}});
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].value("dicstr"), QString(R"({"n":3})"));
}

// The user must be read when the update is called, not when the queue gets to it, or a change of
// user in between would misfile the reply.
TEST_F(ReplyCache, AWriteIsQueuedAndSavedLaterUnderTheUserOfItsReply)
{
    const QString url = address("findhouse/list");
    QuVan_CCoredataService& service = QuVan_CCoredataService::defaultService();
    // A second store on the same file sees what has been saved, not what the cache's own store
    // still holds in memory.
    ObjectStore file(service.managedObjectContext().filePath(), service.managedObjectModel());
    signIn("1001");
    {
        // With the cache's queue held, the write returns at once and nothing reaches the file.
        QueueGate gate(service.queue());
        // One gate holds the writes of both services, since they share this queue.
        ComUrlDicCoredataService::updateWithUrlStr(url, R"({"n":1})");
        FundHouseDeleCoredataService::updateWithUrlStr(url, R"({"n":2})");
        signIn("1002");  // the entries stay with the user whose replies they are
        EXPECT_TRUE(service.queue().isBusy());
        EXPECT_TRUE(file.fetch("ComUrlDicModel", {{"url", url}}).empty());
        EXPECT_TRUE(file.fetch("FundHouseDeleModel", {{"url", url}}).empty());
    }
    // The gate is gone with its scope, so the queue can move again. No explicit wait stands here:
    // the lookup itself has to answer with the write made before it.
    EXPECT_EQ(ComUrlDicCoredataService::dicQueryByUserId("1001", url), Value::dictionary({{"n", 1}}));
    EXPECT_EQ(FundHouseDeleCoredataService::dicQueryByUserId("1001", url), Value::dictionary({{"n", 2}}));
    // An entry for 1002 would mean that the user was taken when the queued write ran.
    EXPECT_TRUE(ComUrlDicCoredataService::dicQueryByUserId("1002", url).isAbsent());
    EXPECT_FALSE(service.managedObjectContext().hasChanges());
    const auto stored = file.fetch("ComUrlDicModel", {{"url", url}});
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].value("userid"), QString("1001"));
}

// Three writes to one address under three states of the login data: none, the id "1001" and an
// empty id. They must not overwrite one another.
TEST_F(ReplyCache, EntriesWithoutAUserIdFormAGroupOfTheirOwn)
{
    const QString url = address("redpackets/myredpackets");
    signOut();
    ComUrlDicCoredataService::updateWithUrlStr(url, R"({"who":"nobody"})");
    signIn("1001");
    ComUrlDicCoredataService::updateWithUrlStr(url, R"({"who":"1001"})");
    signIn("");
    ComUrlDicCoredataService::updateWithUrlStr(url, R"({"who":"empty"})");
    signIn("1002");

    EXPECT_EQ(entriesOf("ComUrlDicModel", url).size(), 3u);
    // An absent user id and a null one both reach the entry written while signed out.
    EXPECT_EQ(ComUrlDicCoredataService::dicQueryByUserId(Value(), url)["who"], Value("nobody"));
    EXPECT_EQ(ComUrlDicCoredataService::dicQueryByUserId(Value::null(), url)["who"], Value("nobody"));
    EXPECT_EQ(ComUrlDicCoredataService::dicQueryByUserId("1001", url)["who"], Value("1001"));
    // The empty text counts as an id of its own and does not fall into the signed-out group.
    EXPECT_EQ(ComUrlDicCoredataService::dicQueryByUserId("", url)["who"], Value("empty"));
    // A user without an entry gets nothing; the lookup does not fall back to the signed-out group.
    EXPECT_TRUE(ComUrlDicCoredataService::dicQueryByUserId("1002", url).isAbsent());
    EXPECT_FALSE(ComUrlDicCoredataService::queryByUserId("1002", url));
}

// User and address are the same for both services here, so the entity alone keeps the entries
// apart.
TEST_F(ReplyCache, TheTwoServicesKeepSeparateEntries)
{
    const QString url = address("housekeeper/findhouse_details");
    signIn("7");
    ComUrlDicCoredataService::updateWithUrlStr(url, R"({"from":"general"})");
    FundHouseDeleCoredataService::updateWithUrlStr(url, R"({"from":"delegation"})");
    FundHouseDeleCoredataService::updateWithUrlStr(url, R"({"from":"delegation 2"})");
    EXPECT_EQ(ComUrlDicCoredataService::dicQueryByUserId("7", url)["from"], Value("general"));
    EXPECT_EQ(FundHouseDeleCoredataService::dicQueryByUserId("7", url)["from"], Value("delegation 2"));
    // The second delegation reply replaced the first instead of adding an entry.
    EXPECT_EQ(entriesOf("FundHouseDeleModel", url).size(), 1u);
}

TEST_F(ReplyCache, UnknownAddressesAndBrokenTextsGiveNothing)
{
    signIn("7");
    const QString url = address("attenion/add");
    EXPECT_TRUE(ComUrlDicCoredataService::dicQueryByUserId("7", url).isAbsent());
    // The text is stored without being parsed. That is why queryByUserId, which tells whether an
    // entry exists, says true below while dicQueryByUserId, which has to parse it, gives an absent
    // value.
    ComUrlDicCoredataService::updateWithUrlStr(url, "<html>not json</html>");
    EXPECT_TRUE(ComUrlDicCoredataService::queryByUserId("7", url));
    EXPECT_TRUE(ComUrlDicCoredataService::dicQueryByUserId("7", url).isAbsent());
    // insertWithUrlStr adds an entry even when one exists; the lookup answers the newest.
    ComUrlDicCoredataService::insertWithUrlStr(url, R"({"n":2})");
    EXPECT_EQ(entriesOf("ComUrlDicModel", url).size(), 2u);
    // Two entries match now, the broken text and {"n":2}. Answering from the older one would give
    // an absent value.
    EXPECT_EQ(ComUrlDicCoredataService::dicQueryByUserId("7", url), Value::dictionary({{"n", 2}}));
}

TEST(ObjectStore, AStoreThatCannotBeWrittenAnswersFromMemoryAndSavesLater)
{
    QTemporaryDir folder;
    const QString blocked = folder.filePath("sub");
    {
        QFile f(blocked);  // a file where the store's folder should be
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString path = blocked + "/QuVan_C.sqlite";
    LogCapture log;
    ObjectStore store(path, kModel);
    const auto object = store.insert("ComUrlDicModel", {{"url", "u"}, {"dicstr", "1"}});
    // A failed save keeps the change pending, so a later call can try again.
    EXPECT_FALSE(store.save());
    EXPECT_FALSE(store.save());
    EXPECT_EQ(log.count("changes stay in memory"), 1);  // said once, not at every call
    EXPECT_TRUE(store.update(object, {{"dicstr", "2"}}));
    // A condition of nullopt matches entries whose attribute is unset, as userid is here because
    // the insert did not give it.
    const auto found = store.fetch("ComUrlDicModel", {{"url", "u"}, {"userid", std::nullopt}});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].value("dicstr"), QString("2"));

    // With the blocking file gone the same store can create its folder and write what it has held
    // so far; it need not be reopened.
    ASSERT_TRUE(QFile::remove(blocked));
    EXPECT_TRUE(store.save());
    EXPECT_FALSE(store.hasChanges());
    EXPECT_TRUE(store.update(object, {{"dicstr", "3"}}));  // the object handle still works after its save
    EXPECT_TRUE(store.save());
    ObjectStore reopened(path, kModel);
    const auto stored = reopened.fetch("ComUrlDicModel", {{"url", "u"}});
    // One entry holding "3" shows that the later save changed the stored entry instead of adding
    // another.
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].value("dicstr"), QString("3"));
    EXPECT_EQ(stored[0].value("userid"), std::nullopt);
}

TEST(ObjectStore, UnknownEntitiesAndAttributesAreRefusedQuietly)
{
    QTemporaryDir folder;
    ObjectStore store(folder.filePath("s.sqlite"), kModel);
    // An objectId of 0 marks an object that was not inserted.
    EXPECT_EQ(store.insert("Nope", {}).objectId, 0);
    const auto object = store.insert("ComUrlDicModel", {{"url", "u"}});
    EXPECT_FALSE(store.update(object, {{"nope", "x"}}));
    // An unknown attribute in a condition matches nothing. Ignoring the condition would return the
    // entry inserted above.
    EXPECT_TRUE(store.fetch("ComUrlDicModel", {{"nope", "x"}}).empty());
    EXPECT_TRUE(store.fetch("Nope", {}).empty());
    // The model itself is refused here: the store works in memory, its save fails, and no file
    // appears on disk.
    ObjectStore badModel(folder.filePath("t.sqlite"), {{"Bad Name; --", {"x"}, {}}});
    badModel.insert("Bad Name; --", {{"x", "kept"}});
    EXPECT_FALSE(badModel.save());
    EXPECT_EQ(badModel.fetch("Bad Name; --", {{"x", "kept"}}).size(), 1u);
    EXPECT_FALSE(QFile::exists(folder.filePath("t.sqlite")));
}

TEST(ObjectStore, ADamagedFileIsSetAsideAndRebuilt)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("QuVan_C.sqlite");
    {
        // The scope closes this store before the file is overwritten underneath it.
        ObjectStore store(path, kModel);
        store.insert("ComUrlDicModel", {{"url", "u"}, {"dicstr", "old"}});
        ASSERT_TRUE(store.save());
    }
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("garbage garbage garbage garbage");
    }
    // Capturing starts before the store is constructed, so the message is caught whether the
    // damage is noticed on opening or at the first fetch.
    LogCapture log;
    ObjectStore store(path, kModel);
    EXPECT_TRUE(store.fetch("ComUrlDicModel", {{"url", "u"}}).empty());
    EXPECT_TRUE(log.contains("is damaged"));
    // The damaged file is kept as one copy beside the new one and not deleted.
    EXPECT_EQ(setAsideCopies(path).size(), 1);
    store.insert("ComUrlDicModel", {{"url", "u"}, {"dicstr", "new"}});
    EXPECT_TRUE(store.save());
    EXPECT_EQ(store.fetch("ComUrlDicModel", {{"url", "u"}}).size(), 1u);
}

TEST(ObjectStore, AWriterKilledMidSaveLeavesOneWholeSave)
{
    // Each round kills the writer at a different point, given as a number of writes, and starts in
    // a fresh folder.
    for (const int afterWrites : {0, 2, 6}) {
        SCOPED_TRACE(afterWrites);
        QTemporaryDir folder;
        ASSERT_TRUE(runWriterAndKillIt("objectstore", folder.path(), afterWrites));
        LogCapture log;
        ObjectStore store(folder.filePath("QuVan_C.sqlite"), kModel);
        const auto entries = store.fetch("ComUrlDicModel", {});
        EXPECT_FALSE(log.contains("is damaged"));
        ASSERT_EQ(entries.size(), 2u);
        // A missing text becomes an empty one, which does not parse to a dictionary, so the check
        // below fails cleanly instead of reading an empty optional.
        const Value a = Value::fromJson(entries[0].value("dicstr").value_or(QString()).toUtf8());
        const Value b = Value::fromJson(entries[1].value("dicstr").value_or(QString()).toUtf8());
        ASSERT_TRUE(a.isDictionary());
        // The writer puts the same "g" into both entries at each save. A value of 1 or more shows
        // that a complete save reached the file; 3 in one entry and 2 in the other would be half a
        // save.
        EXPECT_GE(a["g"].intValue(), 1);
        EXPECT_EQ(a, b);  // both changes of a save, or neither
    }
}
