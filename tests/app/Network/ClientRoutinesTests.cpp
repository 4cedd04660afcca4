#include "../AppTestSupport.h"
#include "Network/AppBaseInfo.h"
#include "Network/BlackGlobalRequest.h"
#include "Network/QVHttpClient.h"

using kit::Value;

class ClientRoutines : public AppTest {};

TEST_F(ClientRoutines, CommonParametersBlankCredentialsWhileSignedOut)
{
    storeSignedIn("demo", "hash", Value::dictionary({{"userid", "1"}}));
    UserDefaults::writeUserDefaultObjectValue(false, UserDefaultKey::islogin);
    UserDefaults::writeUserDefaultObjectValue(Value("code"), UserDefaultKey::usercod);
    auto client = QVHttpClient::make();
    const Value p = client->generatePublicParameters();
    EXPECT_EQ(p.keys(), (QStringList{"i", "k", "password", "usercod", "username", "websitecode"}));
    EXPECT_EQ(p["username"].toString(), "");
    EXPECT_EQ(p["usercod"].toString(), "");
    EXPECT_TRUE(p["i"].isInteger());
    EXPECT_EQ(p["k"].toString().size(), 36);
    // The block layer's own set does not look at the sign-in state.
    const Value block = BlackGlobalRequest::generatePublicParameters();
    EXPECT_EQ(block["username"].toString(), "demo");
    EXPECT_EQ(block["usercod"].toString(), "code");
    EXPECT_NE(client->generatePublicParameters()["i"].intValue(), client->generatePublicParameters()["i"].intValue());
}

TEST_F(ClientRoutines, SmallHelpers)
{
    auto client = QVHttpClient::make();
    Value message = client->getNetworkErrorMessageDic();
    EXPECT_EQ(message, Value::dictionary({{"message", QString::fromUtf8("请求超时")}}));
    message.set("message", "changed");
    EXPECT_EQ(client->getNetworkErrorMessageDic()["message"].toString(), QString::fromUtf8("请求超时"));

    const QString ip = client->localIPAddress();
    EXPECT_TRUE(ip == "error" || ip.count(u'.') == 3) << ip.toStdString();
    EXPECT_FALSE(client->getVersion().isEmpty());
    EXPECT_EQ(client->getVersion(), AppBaseInfo::appVersion()) << "the client sends the version the app shows";
    EXPECT_FALSE(AppBaseInfo::model().isEmpty());
    EXPECT_EQ(AppBaseInfo::appName(), "Quvan");
}
