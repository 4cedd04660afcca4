#pragma once

#include "Manifest.h"

#include <QStringList>

namespace imagegen {

// Turns a recipe (its words, the recipe's name first) into a drawing. A mistake (an unknown
// recipe, a missing or malformed argument, a word too many) answers an empty function and says
// what is wrong in `error`.
Draw parseRecipe(const QStringList& words, QString* error);

// The recipes this tool knows, by name.
QStringList recipeNames();

// The Font Awesome code point of a glyph given by name ("home", as in the font's style sheet) or
// as "U+F015"; 0 when unknown.
char32_t glyphCodePoint(const QString& glyph);

}  // namespace imagegen
