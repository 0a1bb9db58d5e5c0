#pragma once
// What a screen reader says for a choice caption. Most captions read well as they are; those whose
// marks a screen reader would spell out one by one (">>>>Далее", "104|8", "[HOST#46]") or that
// mean more than they show get a spoken name here. The caption the tables compare never changes.

#include <QString>

namespace vortelia {

QString spokenCaption(const QString& caption);

} // namespace vortelia
