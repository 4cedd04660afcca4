#pragma once

#include <QString>

// The question thread's rules apart from its widgets: what of a question the server would refuse,
// told before it is sent, in the input bar's words ("输入新消息").
namespace ConsultListVCModel {

// The longest question the server keeps, in UTF-16 units as it counts them.
inline constexpr qsizetype kLongestQuestion = 500;

// Whether the bar's text is a question at all: one of blanks only is not sent, and says nothing.
bool isQuestion(const QString& text);
// What is wrong with a question: a character nobody types (kit::TypedText; line breaks are
// text) or more than kLongestQuestion units; empty when it may be sent.
QString problem(const QString& text);

}  // namespace ConsultListVCModel
