/*
 * Checks that each catalogued setting survives a restart and can be read only through the store it
 * belongs to. Values go either through the archiving UserDefaults calls or straight into the
 * settings file, as the catalogue entry says, and the fixture clears the catalogued keys before
 * each test. The other tests fix what absent keys read as and how writing an absent value differs
 * from clearing a key.
 */
#include "../AppTestSupport.h"

using kit::Value;

namespace {

// Called once to write and again to compare, so it must give the same value for a kind each time.
Value sampleFor(UserDefaultKey::Kind kind)
{
    using K = UserDefaultKey::Kind;
    switch (kind) {
    case K::Boolean: return Value(true);
    case K::Integer: return Value(7);
    case K::Text: return Value(QString::fromUtf8("成都"));
    // Mixes text, a whole number and a fraction in a nested array, so a store that flattens or
    // converts inner values is noticed.
    case K::Dictionary: return Value::dictionary({{"userid", "1001"}, {"nested", Value::array({1, 2.5})}});
    case K::Array: return Value::array({Value::dictionary({{"name", "x"}})});
    case K::Location: return Value::dictionary({{"latitude", 30.657}, {"longitude", 104.066}});
    case K::NeverWritten: return Value();
    }
    // Reached only by a value outside the enumerators; the switch has no default, which lets a
    // compiler warn about a new kind.
    return Value();
}

}  // namespace

class UserDefaultsCatalogue : public SettingsTest {};

TEST_F(UserDefaultsCatalogue, EveryKeyReadsBackAfterARestart)
{
    for (const auto& entry : UserDefaultKey::catalogue()) {
        const Value sample = sampleFor(entry.kind);
        if (entry.storage == UserDefaultKey::Storage::Archived)
            UserDefaults::writeUserDefaultObjectValue(sample, entry.key);
        else
            kit::SettingsFile::standard().setObject(sample, entry.key);
    }
    kit::SettingsFile::resetStandard();  // as after a restart: read again from disk

    for (const auto& entry : UserDefaultKey::catalogue()) {
        SCOPED_TRACE(entry.key.toStdString());
        const Value expected = sampleFor(entry.kind);
        if (entry.storage == UserDefaultKey::Storage::Archived) {
            const Value back = UserDefaults::readUserDefaultObjectValueForKey(entry.key);
            EXPECT_EQ(back, expected);
            // Checked besides equality, so that a value can't pass after coming back as another
            // type.
            EXPECT_EQ(back.type(), expected.type());
            EXPECT_TRUE(kit::SettingsFile::standard().objectForKey(entry.key).isAbsent());
        } else {
            EXPECT_EQ(kit::SettingsFile::standard().objectForKey(entry.key), expected);
            // The two stores don't see each other's values: a key read through the wrong one looks
            // absent instead of failing.
            EXPECT_TRUE(UserDefaults::readUserDefaultObjectValueForKey(entry.key).isAbsent());
        }
    }
}

TEST_F(UserDefaultsCatalogue, AbsentKeysReadAsTheirDefaults)
{
    // The typed readers turn an absent key into false, 0 or empty text; the untyped reader below
    // keeps absence visible. A null key also reads as absent.
    EXPECT_FALSE(UserDefaults::readBool(UserDefaultKey::islogin));
    EXPECT_EQ(UserDefaults::readInteger(UserDefaultKey::SEARCH_HOUSE_DELEGATION_KEY), 0);
    EXPECT_EQ(UserDefaults::readText(UserDefaultKey::username), "");
    for (const QString& key : {UserDefaultKey::CURR_SHOW_CITY, UserDefaultKey::isImage, UserDefaultKey::pushState,
                               UserDefaultKey::consultantPhone})
        EXPECT_TRUE(UserDefaults::readUserDefaultObjectValueForKey(key).isAbsent());
    EXPECT_TRUE(UserDefaults::readUserDefaultObjectValueForKey(QString()).isAbsent());
}

TEST_F(UserDefaultsCatalogue, AReplyWithoutASessionCodeKeepsTheStoredOne)
{
    UserDefaults::writeUserDefaultObjectValue(Value("code-1"), UserDefaultKey::usercod);
    const Value replyWithoutCode = Value::dictionary({{"result", true}});
    // Looking up the missing entry gives an absent value, and writing that must leave "code-1" in
    // place.
    UserDefaults::writeUserDefaultObjectValue(replyWithoutCode["usercod"], UserDefaultKey::usercod);
    EXPECT_EQ(UserDefaults::readText(UserDefaultKey::usercod), "code-1");

    // The district filter's "all" row removes the chosen district.
    UserDefaults::writeUserDefaultObjectValue(Value("510104"), UserDefaultKey::region_pid);
    // Removal needs this call, since writing an absent value would keep "510104".
    UserDefaults::clearUserDefaultWithKey(UserDefaultKey::region_pid);
    EXPECT_TRUE(UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::region_pid).isAbsent());
}
