#pragma once

#include <QString>

// The feedback form's checks, without widgets: a contact (an e-mail address or a mainland mobile
// number, as typed: blanks around it make it invalid) and a text that is not empty (blanks count).
namespace UserFeedbackModel {

enum class Problem { None, NoContact, NoContent, BadContact };

Problem check(const QString& contact, const QString& content);
// The alert of a problem: its title and message.
QString alertTitle(Problem problem);
QString alertMessage(Problem problem);

// The whole text is an address with two to four letters after its last dot.
bool isValidateEmail(const QString& text);
// Eleven digits beginning with 13, 15 not followed by 4, or 18.
bool isValidateMobile(const QString& text);

}  // namespace UserFeedbackModel
