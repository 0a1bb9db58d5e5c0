#pragma once
// What a screen reader says for a choice caption. Most captions read well as they are; those whose
// marks a screen reader would spell out one by one (">>>>Далее", "104|8", "[HOST#46]"), that
// mean more than they show, or that are misspelled ("Уйти от сюда") get a spoken name here. The
// caption the tables compare never changes.

#include <QString>

namespace vortelia {

QString spokenCaption(const QString& caption);

// The page of the address list a caption turns to (">>Далее" to page 3), or 0.
int pageOf(const QString& caption);

// A passage's first sentence, or its first line where that ends sooner: what a screen reader says
// of a passage the player has heard before.
QString openingSentence(const QString& passage);

} // namespace vortelia
