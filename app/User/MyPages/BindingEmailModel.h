#pragma once

#include "kit/foundation/Value.h"

#include <QString>

// The e-mail binding's rules without widgets: whether an address is bound already, what is wrong
// with a form before it is sent, and the login data after a binding.
namespace BindingEmailModel {

// An address of more than three characters in the login data counts as bound.
QString boundEmail(const kit::Value& loginData);
bool hasBoundEmail(const kit::Value& loginData);
// What stops a code request ("" when nothing does): an empty or malformed address.
QString codeRequestProblem(const QString& email);
// What stops a binding, tested in this order: an empty address, an empty code, a malformed address.
QString bindingProblem(const QString& email, const QString& code);
// A copy of the login data with `email` set.
kit::Value withEmail(const kit::Value& loginData, const QString& email);

}  // namespace BindingEmailModel
