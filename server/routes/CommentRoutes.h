#pragma once

#include <QString>

namespace quvan::server {

class Router;

// Comments on projects and unit types (`project_comments`).
//
// "newhouse/comment/list"    `hid` (or `id`), paged; data: {list: [{userphoto, headimg, username,
//                            content, publishtime}], count, ...}, newest first
// "newhouse/comment/add"     signed in; `hid` (or `id`), `content` (1 to 500 characters as a
//                            reader counts them, at most 4000 UTF-16 code units), `equipment`;
//                            data: {id}
// "newhouse/housetype/add"   signed in; the unit type in `tid` (or `id`), `content`, `equipment`
class CommentRoutes {
public:
    static void install(Router& router);
    static constexpr int kMaxLength = 500;
    static constexpr int kMaxCodeUnits = 4000;
    // The characters of a text as a reader counts them (grapheme clusters).
    static int characterCount(const QString& text);
};

}  // namespace quvan::server
