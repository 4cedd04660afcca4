#pragma once

namespace quvan::server {

class Router;

// Buying-assistant endpoints.
//
// "buyingassistant/messagelist"       the assistant's thread; `userid` required; paged
// "buyingassistant/sendmessagelist"   the user's questions and the analyst's answers; `userid`
//                                     required; paged
//     data: {list: [{id, type, message, datetime, name, avatar}], count, currentpage, pagesize,
//            pagecount, myadviser: [{id, name, avatar}]}; page 1 holds the newest messages,
//            each page oldest first
// "buyingassistant/messagelistfirst"  the first page of the assistant's thread; `userid` required
// "buyingassistant/sendmessage"       `userid`, `content`; data: the stored message
// "buyingassistant/select"            `id` of an analyst; `userid` or the signed-in user;
//                                     data: {id, name, avatar}
// "buyingassistant/recommendnewhouse" data: {list, count}
class AssistantRoutes {
public:
    static constexpr int kMaxMessageLength = 500;
    static void install(Router& router);
};

}  // namespace quvan::server
