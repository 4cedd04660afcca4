#pragma once

#include <QString>

// What a call button answers. A number is dialled through "telprompt:", which asks the person
// first; a button with nothing to call says why in an alert that stays until it is read (a
// status overlay's flash is over before many notice it).
namespace CallPrompt {

void call(const QString& number);
void cannotCall(const QString& reason);

}  // namespace CallPrompt
