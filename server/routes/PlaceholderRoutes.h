#pragma once

namespace quvan::server {

class Router;

// Endpoints the app already calls whose data belongs to families not built yet: they answer a
// well-formed empty list or refusal, so that a request reaches its callback as a real answer.
// Installed before every other family: a family that serves one of these paths for real adds its
// route later and replaces the placeholder.
//
// Referral ("暂无推荐"): "user/myrecommend/add"
// Share activities ("该分享活动不存在"): "user/websiteshare/share"
// Projects open for room subscription (empty): "subhouse/list", "subhouse/seach"
class PlaceholderRoutes {
public:
    static void install(Router& router);
};

}  // namespace quvan::server
