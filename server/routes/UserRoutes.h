#pragma once

namespace quvan::server {

class Router;

// Account endpoints.
//
// "user/login"       `username` (user name or phone), `password` (the app's hash of it);
//                    binds the session to the user; data: the user record (UserTable::record)
// "user/loginout"    signs the session out and, with `pushcode` (the device's push registration
//                    id), ends that registration of the caller's account; data: {}
// "user/statistics"  activation report: `userid` (may be empty), `deviceid`; data: {}
class UserRoutes {
public:
    static void install(Router& router);
};

}  // namespace quvan::server
