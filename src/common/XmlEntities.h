#pragma once

#include <QStringView>

namespace xml_entities {

// The character a named reference stands for (HTML 4.01 set plus "apos"), or
// 0 for an unknown name. Names compare without regard to ASCII case, except
// that each of the names HTML tells apart only by case ("Eacute", "eacute")
// keeps its own character.
char32_t Lookup(QStringView name);

}  // namespace xml_entities
