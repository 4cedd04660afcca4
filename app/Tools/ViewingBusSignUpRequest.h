#pragma once

#include "AppShell/Style/Hud.h"
#include "Network/QVHttpClientBookingEndpoints.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVReplyBlock.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/Value.h"

#include <QString>

// Sends a checked sign-up for a viewing-bus trip and shows that it is under way; `answered` gets
// the reply while `screen` lives. The trip page and my trips' inline form both sign up this way.
template <class Screen, class Answered>
void sendViewingBusSignUp(Screen* screen, const kit::Value& castid, const QString& name, const QString& tel,
                          const QString& number, Answered answered)
{
    kit::log(QStringLiteral("提交按钮事件"));
    auto client = QVHttpClientWith<QVHttpClientBookingEndpoints>::make();
    // The client holds its delegate weakly; the request keeps it once sent, so it lives until then.
    const auto delegate =
        QVReplyBlock::make(QVHttpClientDlegate::Callback::getHousebusApplyWithStatus, screen, std::move(answered));
    client->setDelegate(delegate);
    client->postHousebusApplyWithCastid(castid, name, tel, number);
    AppStyle::Hud::progress(QStringLiteral("提交中..."));
}
